#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"

namespace Ads::Configs {

/// The ad-unit identifiers of one platform ("publisher/unit"), empty for a format the app does
/// not use. Authored in content/config/AdsGlobalConfig.json.
class AdmobIdsProperty {
public:
    const std::string& BannerId() const { return _bannerId; }
    const std::string& InterId() const { return _interId; }
    const std::string& StartId() const { return _startId; }
    const std::string& RewardId() const { return _rewardId; }
    const std::string& RewardInterId() const { return _rewardInterId; }
    const std::string& OpenId() const { return _openId; }

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("_bannerId", _bannerId);
        v.Field("_interId", _interId);
        v.Field("_startId", _startId);
        v.Field("_rewardId", _rewardId);
        v.Field("_rewardInterId", _rewardInterId);
        v.Field("_openId", _openId);
    }

private:
    std::string _bannerId;
    std::string _interId;
    std::string _startId;
    std::string _rewardId;
    std::string _rewardInterId;
    std::string _openId;
};

}  // namespace Ads::Configs
