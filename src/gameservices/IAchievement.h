/*
 * Describes an achievement by its separate identifiers at the two platforms' services.
 */
#pragma once

#include <string>

namespace GameServices {

class IAchievement {
public:
    virtual ~IAchievement() = default;
    virtual std::string GooglePlayServiceId() const = 0;
    virtual std::string GameCenterId() const = 0;
};

}  // namespace GameServices
