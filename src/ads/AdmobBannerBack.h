#pragma once

#include "ads/IDisableAdsListener.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"

namespace Engine {
class Image;
}

namespace Ads::Configs {
class BannerConfig;
}

namespace Ads {

class AdmobController;

/// The background behind the bottom banner: sized to the banner zone (in its canvas's units,
/// times `BackHeightMultiplier`) whenever the controller reports a height, and hidden when
/// ads are switched off. Without a controller it takes the default height in pixels.
class AdmobBannerBack : public Engine::Component, public IDisableAdsListener {
    GW_COMPONENT(AdmobBannerBack, Engine::Component)
public:
    void OnAdsDisabled() override;
    /// `bannerSize` in screen pixels; the zone is the largest of it, the default height and
    /// the controller's stored height.
    void SetImageSize(float bannerSize);

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartState();
    void Hide();

    Engine::AssetRef<Configs::BannerConfig> _config;
    Engine::Handle<Engine::Image> _bannerBack;
    Engine::Handle<AdmobController> _admobControllerInstance;
};

}  // namespace Ads
