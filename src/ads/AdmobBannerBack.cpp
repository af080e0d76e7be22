/*
 * Sizes the banner background from the heights the ad controller reports. Awake subscribes first,
 * then applies the start state at once or when the banner is initialized, and finally sizes the
 * image from the height already stored. SetImageSize does the whole calculation afresh on each
 * call, so repeated or out-of-order reports do not add up. Ads being disabled hides the image, and
 * the size calculation checks the same flag.
 */
#include "ads/AdmobBannerBack.h"

#include <cstdio>

#include "ads/AdmobBannerController.h"
#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "ads/BannerConfig.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Ads {

GW_REGISTER_COMPONENT(AdmobBannerBack)

namespace {

// Without a config asset, a default-constructed BannerConfig supplies the value, so the fallback
// lives in that class alone.
float DefaultDpi(const Engine::AssetRef<Configs::BannerConfig>& config) {
    return config ? config->DefaultBannerDpi() : Configs::BannerConfig().DefaultBannerDpi();
}

float Multiplier(const Engine::AssetRef<Configs::BannerConfig>& config) {
    return config ? config->BackHeightMultiplier() : Configs::BannerConfig().BackHeightMultiplier();
}

std::string Number(float value) {
    char text[32];
    // %g drops trailing zeros, so 50 is logged as 50 and 52.5 as 52.5.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void AdmobBannerBack::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_config", _config);
    v.Field("_bannerBack", _bannerBack);
}

void AdmobBannerBack::Awake() {
    AdsStaticData::AddDisableAdsListener(this);
    AdmobController* controller = AdmobController::Instance();
    _admobControllerInstance = controller;
    // With no controller there is nothing to subscribe to, so the image is sized once here.
    if (!controller) {
        SetImageSize(DefaultDpi(_config));
        return;
    }
    controller->OnSetAdBannerHeight.Add(this, [this](float h) { SetImageSize(h); });
    if (controller->IsBannerInitialized()) {
        StartState();
    } else {
        controller->OnBannerInitialized.Add(this, [this] { StartState(); });
    }
    // Picks up a height reported before this component subscribed. A stored 0 still gives the
    // default zone, because SetImageSize takes the largest value.
    SetImageSize(controller->AdBannerHeight());
}

void AdmobBannerBack::OnDestroy() {
    // The handle is checked because the controller may be gone before this component.
    if (AdmobController* controller = _admobControllerInstance.Get()) {
        controller->OnSetAdBannerHeight.RemoveOwner(this);
        controller->OnBannerInitialized.RemoveOwner(this);
    }
    AdsStaticData::RemoveDisableAdsListener(this);
}

void AdmobBannerBack::OnAdsDisabled() {
    Hide();
}

void AdmobBannerBack::StartState() {
    if (AdsStaticData::AdsDisabled()) {
        Hide();
        return;
    }
    SetImageSize(DefaultDpi(_config));
}

void AdmobBannerBack::Hide() {
    if (Engine::Image* image = _bannerBack.Get()) {
        image->GetGameObject().SetActive(false);
    }
}

void AdmobBannerBack::SetImageSize(float bannerSize) {
    Engine::Log::Info("SET IMAGE SIZE: " + Number(bannerSize), this);
    AdmobController* controller = _admobControllerInstance.Get();
    const float dpi = Engine::Screen::Dpi();
    // The default zone alone, used when there is no controller: a default of 50 at 320 dpi gives
    // 100 pixels.
    const float d =
        Controllers::AdmobBannerController::ZoneHeightPixels(0, DefaultDpi(_config), dpi, 0);
    const float e = Controllers::AdmobBannerController::ZoneHeightPixels(
        bannerSize, DefaultDpi(_config), dpi, controller ? controller->AdBannerHeight() : 0);
    if (Engine::Runtime::Exists()) {
        Engine::Log::Info("scene:" + Engine::Runtime::Current().ActiveScene().Name(), this);
    }
    GetTransform().SetLocalScale({1, 1, 1});
    Engine::Image* image = _bannerBack.Get();
    if (!image) {
        return;
    }
    float height = 0;
    // Needed besides Hide, since Awake calls this after StartState and a height report can still
    // come once ads are off.
    if (AdsStaticData::AdsDisabled()) {
        height = 0;
    } else if (!controller) {
        height = d;
    } else {
        auto* canvas = image->GetGameObject().GetComponentInParent<Engine::Canvas>(true);
        Engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
        // Canvas units per pixel: the canvas's layout height over its pixel height.
        const float unitsPerPixel =
            root && root->ScaleFactor() > 0 ? 1.0f / root->ScaleFactor() : 1;
        // For example, a zone of 120 pixels under a scale factor of 2 is 60 canvas units; a
        // multiplier of 1.5 makes it 90. With no canvas or a zero scale factor, pixels count as
        // units.
        height = e * unitsPerPixel * Multiplier(_config);
    }
    if (auto* rect = image->GetGameObject().GetComponent<Engine::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    }
}

}  // namespace Ads
