#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// State of the daily calendar.
struct DailyRewardData {
    bool WasShownFirstMenu = false;
    std::string LastRewardDate;  ///< in the text form the daily reward service writes
    std::vector<std::string> GiftNotificationDates;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("WasShownFirstMenu", WasShownFirstMenu);
        v.Field("LastRewardDate", LastRewardDate);
        v.Field("GiftNotificationDates", GiftNotificationDates);
    }
    bool operator==(const DailyRewardData&) const = default;
};

}  // namespace Velvik::Core::Services
