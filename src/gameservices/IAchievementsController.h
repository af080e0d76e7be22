/*
 * Contract for finding an achievement by identifier: the return value tells success, the reference
 * parameter receives the pointer.
 */
#pragma once

#include <string>

namespace GameServices {

class IAchievement;

class IAchievementsController {
public:
    virtual ~IAchievementsController() = default;
    virtual bool TryGetAchievement(const std::string& achievementId,
                                   IAchievement*& achievement) = 0;
};

}  // namespace GameServices
