#pragma once

#include <string>

#include "gameservices/IAchievement.h"

namespace GameServices {

/// One achievement as authored: when it is reached, its texts, its identifiers and reward.
struct AchievementInfo : IAchievement {
    int Limit = 0;
    int HelperValue = 0;
    std::string TitleKey;
    std::string DescriptionKey;
    std::string googlePlayServiceId;
    std::string GameCenterServiceId;
    int Reward = 0;
    int CurrentValue = 0;
    std::string iconSprite;  ///< a sprite key

    std::string GooglePlayServiceId() const override { return googlePlayServiceId; }
    std::string GameCenterId() const override { return GameCenterServiceId; }
};

}  // namespace GameServices
