#pragma once

#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"

namespace Engine {
class Canvas;
class RectTransform;
class SafeArea;
}  // namespace Engine

namespace Ads::Configs {
class BannerConfig;
}

namespace Ads {

class AdmobController;

/// A root of the interface under a canvas that gives the bottom banner its zone: its own
/// rectangle is shortened by the zone height (in the canvas's units, times
/// `BackHeightMultiplier`); its anchors, as authored, decide which edge gives way. The zone
/// follows every height the controller reports and each safe-area refresh of the canvas.
class AdmobBannerOffset : public Engine::Component {
    GW_COMPONENT(AdmobBannerOffset, Engine::Component)
public:
    enum class ErrorType { CanvasIsNull = 0 };

    /// The last size the safe area reported, in screen pixels.
    float SizeSafeArea() const { return _sizeSafeArea; }
    /// Stores the size without further effect.
    void SetSafeAreaSize(float size) { _sizeSafeArea = size; }
    /// The last safe-area size in canvas units (pixels when there is no canvas).
    float AdBannerHeight() const { return _adBannerHeight; }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBannerUpdated(float height);
    void OnSafeAreaRefreshed(float size);
    /// `bannerHeight` in screen pixels.
    void SetRootSize(float bannerHeight);
    void ReportError(ErrorType type);

    Engine::AssetRef<Configs::BannerConfig> bannerConfig;
    Engine::Handle<Engine::Canvas> canvas;
    Engine::Handle<Engine::SafeArea> safeArea;

    float _adBannerHeight = 0;
    float _sizeSafeArea = 0;
    Engine::Handle<Engine::RectTransform> _canvasRect;
    Engine::Handle<AdmobController> _controller;
};

}  // namespace Ads
