/*
 * Shortens its own rectangle to leave room for the banner. Start subscribes to the controller's
 * height event and to the safe area's refresh, then applies the default zone. Both events end in
 * SetRootSize, which works out the offset from current values and overwrites the previous one. A
 * safe-area refresh is also raised on the controller's event, so other subscribers to banner
 * heights receive that size too.
 */
#include "ads/AdmobBannerOffset.h"

#include "ads/AdmobBannerController.h"
#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "ads/BannerConfig.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Screen.h"

namespace Ads {

GW_REGISTER_COMPONENT(AdmobBannerOffset)

void AdmobBannerOffset::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("bannerConfig", bannerConfig);
    v.Field("canvas", canvas);
    v.Field("safeArea", safeArea);
}

void AdmobBannerOffset::Start() {
    // The component goes on without a controller: SetRootSize then uses the default zone, and
    // safe-area refreshes are not passed on.
    if (AdmobController* controller = AdmobController::Instance()) {
        _controller = controller;
        controller->OnSetAdBannerHeight.Add(this, [this](float h) { OnBannerUpdated(h); });
    } else {
        Engine::Log::Error("AdmobBannerOffset: no ad controller; the zone keeps its default height",
                           this);
    }
    if (Engine::SafeArea* area = safeArea.Get()) {
        area->Refreshed.Add(this, [this](float size) { OnSafeAreaRefreshed(size); });
    }
    if (Engine::Canvas* c = canvas.Get()) {
        _canvasRect = &c->GetRectTransform();
    }
    SetRootSize(bannerConfig ? bannerConfig->DefaultBannerDpi()
                             : Configs::BannerConfig().DefaultBannerDpi());
}

void AdmobBannerOffset::OnDestroy() {
    // Safe area and controller may each be gone before this component, so each handle is checked
    // before unsubscribing.
    if (Engine::SafeArea* area = safeArea.Get()) {
        area->Refreshed.RemoveOwner(this);
    }
    if (AdmobController* controller = _controller.Get()) {
        controller->OnSetAdBannerHeight.RemoveOwner(this);
    }
}

void AdmobBannerOffset::OnBannerUpdated(float height) {
    SetRootSize(height);
}

void AdmobBannerOffset::OnSafeAreaRefreshed(float size) {
    _sizeSafeArea = size;
    if (Engine::Canvas* c = canvas.Get()) {
        // A size of 120 pixels under a scale factor of 3 is stored as 40 units. A scale factor of
        // 0 keeps the pixels and avoids dividing by zero.
        _adBannerHeight = c->ScaleFactor() > 0 ? size / c->ScaleFactor() : size;
    } else {
        ReportError(ErrorType::CanvasIsNull);
        _adBannerHeight = size;
    }
    // The zone and the event take pixels, like every other height they get; the canvas
    // units stay in AdBannerHeight.
    SetRootSize(size);
    AdmobController* controller = _controller.Get();
    // This component is itself a subscriber, so OnBannerUpdated gets the same size back; it sets
    // the same offset again and raises nothing, which ends the chain.
    if (controller && controller->OnSetAdBannerHeight.HasSubscribers()) {
        controller->OnSetAdBannerHeight.Raise(size);
    }
}

void AdmobBannerOffset::SetRootSize(float bannerHeight) {
    const float defaultDpi = bannerConfig ? bannerConfig->DefaultBannerDpi()
                                          : Configs::BannerConfig().DefaultBannerDpi();
    const float multiplier = bannerConfig ? bannerConfig->BackHeightMultiplier()
                                          : Configs::BannerConfig().BackHeightMultiplier();
    AdmobController* controller = _controller.Get();
    const float dpi = Engine::Screen::Dpi();
    const float d = Controllers::AdmobBannerController::ZoneHeightPixels(0, defaultDpi, dpi, 0);
    const float e = Controllers::AdmobBannerController::ZoneHeightPixels(
        bannerHeight, defaultDpi, dpi, controller ? controller->AdBannerHeight() : 0);
    GetTransform().SetLocalScale({1, 1, 1});
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) {
        return;
    }
    float offset = 0;
    // The flag is read on each call, and there is no listener here for ads being disabled, so the
    // space is given back at the next height report or refresh.
    if (AdsStaticData::AdsDisabled()) {
        offset = 0;
    } else if (!controller) {
        offset = d;
    } else {
        Engine::Canvas* c = canvas.Get();
        const float unitsPerPixel = c && c->ScaleFactor() > 0 ? 1.0f / c->ScaleFactor() : 1;
        // For example, a default of 50 at 320 dpi is 100 pixels; a banner of 150 wins, a scale
        // factor of 2 makes it 75 units and a multiplier of 1.2 makes it 90.
        offset = e * unitsPerPixel * multiplier;
    }
    // Only the vertical part changes: an offset of 90 writes -90 whatever was there before, so
    // repeated calls do not shrink the rectangle further.
    rect->SetSizeDelta({rect->SizeDelta().x, -offset});
}

void AdmobBannerOffset::ReportError(ErrorType type) {
    if (type == ErrorType::CanvasIsNull) {
        Engine::Log::Error("CANVAS NOT FOUND!", this);
        return;
    }
    Engine::Log::Error("AdmobBannerOffset: unknown error type", this);
}

}  // namespace Ads
