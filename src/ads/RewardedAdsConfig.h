#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// Tuning of the rewarded video.
class RewardedAdsConfig : public Engine::ConfigAsset {
public:
    /// Localization key of the toast shown when a rewarded video closes without reward; empty:
    /// no toast.
    const std::string& MsgSkipped() const { return msgSkipped; }
    /// ... when a rewarded video cannot be shown; empty: no toast.
    const std::string& MsgError() const { return msgError; }

    void Reflect(Engine::FieldVisitor& v) override;

    std::string msgSkipped;
    std::string msgError;
};

}  // namespace Ads::Configs
