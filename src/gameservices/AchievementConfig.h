#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace GameServices {

/// The identifiers of the app's leaderboard at the two platforms' services. The defaults are
/// those of a new asset; the app's values are authored in content/config/AchievementConfig.json.
class AchievementConfig : public Engine::ConfigAsset {
public:
    const std::string& KeyLeadBoardGooglePlayServiceId() const {
        return _keyLeadBoardGooglePlayServiceId;
    }
    const std::string& KeyLeadBoardGameCenterServiceId() const {
        return _keyLeadBoardGameCenterServiceId;
    }
    void Reflect(Engine::FieldVisitor& v) override;

    std::string _keyLeadBoardGooglePlayServiceId = "CgkIgwkn_rhythm01";
    std::string _keyLeadBoardGameCenterServiceId = "rhythm_total_score";
};

}  // namespace GameServices
