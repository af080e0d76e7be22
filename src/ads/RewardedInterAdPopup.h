#pragma once

#include <functional>
#include <string>

#include "ads/RewardedInterstitialAdsConfig.h"
#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace Ads {

/// The countdown before a rewarded interstitial: slides up, counts down whole seconds of game
/// time and then closes into the ad; its cancel button closes it without the ad.
class RewardedInterAdPopup : public Engine::Component {
    GW_COMPONENT(RewardedInterAdPopup, Engine::Component)
public:
    RewardedInterAdPopup* Init(Configs::RewardedInterstitialAdsConfig::TextLocalizationKeys keys,
                               int timeToShow);
    RewardedInterAdPopup* OnTimerComplete(std::function<void()> callback);
    RewardedInterAdPopup* OnPopupCanceled(std::function<void()> callback);

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    void Open(std::function<void()> opened);
    void Close(std::function<void()> closed);
    /// Fades the popup to `alpha` while its base slides to `baseY`; `done` runs at the end, or
    /// at once without a base.
    void Animate(float alpha, float baseY, float duration, Engine::Ease ease,
                 std::function<void()> done);
    void Cancel();
    Engine::Task Countdown(int time, std::string counterKey);
    Engine::Task FitFontSizes();
    void SetCounter(const std::string& counterKey, int value);

    Engine::Handle<Engine::Text> _titleText;
    Engine::Handle<Engine::Text> _contentText;
    Engine::Handle<Engine::Text> _counterText;
    Engine::Handle<Engine::Button> _cancelButton;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::RectTransform> _popupBase;
    float _defaultBaseY = 0;
    std::function<void()> _onTimerComplete;
    std::function<void()> _onPopupCanceled;
    bool _closing = false;
};

}  // namespace Ads
