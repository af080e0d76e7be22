#pragma once

#include "ads/AdmobIdsProperty.h"
#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

class AdsGlobalConfig : public Engine::ConfigAsset {
public:
    bool InitializeOnStart() const { return initializeOnStart; }
    /// Seconds of game time between two paced ads.
    float TimeBetweenAds() const { return timeBetweenAds; }
    const AdmobIdsProperty& AndroidIds() const { return androidIds; }
    /// The identifiers of the other platform; the controller never reads them.
    const AdmobIdsProperty& IOSProperty() const { return iosProperty; }

    void Reflect(Engine::FieldVisitor& v) override;

    bool initializeOnStart = false;
    float timeBetweenAds = 20;
    AdmobIdsProperty androidIds;
    AdmobIdsProperty iosProperty;
};

}  // namespace Ads::Configs
