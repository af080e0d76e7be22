/*
 * Shows a popup that counts down and then reports either completion or cancelling before it
 * destroys itself. Init fills in the texts and slides the popup in; when the slide ends, Countdown
 * starts. The end of the countdown and the cancel button both go through Close, which lets the
 * first caller win, slides the popup out, runs that caller's callback and destroys the object.
 * Open and Close share Animate, whose tweens are tied to this component so that they can be killed
 * together.
 */
#include "ads/RewardedInterAdPopup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"

namespace Ads {

GW_REGISTER_COMPONENT(RewardedInterAdPopup)

namespace {
constexpr float kHiddenY = -960;
std::string Local(const std::string& key) {
    return DTools::DLocalizationManager::Instance().GetLocalText(key);
}
}  // namespace

void RewardedInterAdPopup::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_titleText", _titleText);
    v.Field("_contentText", _contentText);
    v.Field("_counterText", _counterText);
    v.Field("_cancelButton", _cancelButton);
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_popupBase", _popupBase);
}

RewardedInterAdPopup* RewardedInterAdPopup::Init(
    Configs::RewardedInterstitialAdsConfig::TextLocalizationKeys keys, int timeToShow) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0);
    }
    if (Engine::RectTransform* base = _popupBase.Get()) {
        // The resting height is saved before the popup moves to its hidden place, because Open
        // slides back to it. A second Init would save whatever height the popup has by then.
        _defaultBaseY = base->AnchoredPosition().y;
        base->SetAnchoredPosition({0, kHiddenY});
    }
    if (Engine::Text* title = _titleText.Get()) {
        title->SetText(Local(keys.titleKey));
    }
    if (Engine::Text* content = _contentText.Get()) {
        content->SetText(Local(keys.contentKey));
    }
    SetCounter(keys.counterKey, timeToShow);
    if (Engine::Button* cancel = _cancelButton.Get()) {
        if (auto* label = cancel->GetGameObject().GetComponentInChildren<Engine::Text>()) {
            label->SetText(Local(keys.cancelKey));
        }
        cancel->onClick.Add(this, [this] { Cancel(); });
    }
    StartCoroutine(FitFontSizes());
    // The seconds start after the 0.25 s opening: with timeToShow 3, completion is reported about
    // 0.25 + 3 + 0.15 = 3.4 s after Init.
    Open([this, timeToShow, counterKey = keys.counterKey] {
        StartCoroutine(Countdown(timeToShow, counterKey));
    });
    return this;
}

RewardedInterAdPopup* RewardedInterAdPopup::OnTimerComplete(std::function<void()> callback) {
    _onTimerComplete = std::move(callback);
    return this;
}

RewardedInterAdPopup* RewardedInterAdPopup::OnPopupCanceled(std::function<void()> callback) {
    _onPopupCanceled = std::move(callback);
    return this;
}

void RewardedInterAdPopup::OnDestroy() {
    // The tweens hold raw pointers to the canvas group and the base, so they must not outlive the
    // popup.
    Engine::Tweens().Kill(Id());
}

void RewardedInterAdPopup::SetCounter(const std::string& counterKey, int value) {
    if (Engine::Text* counter = _counterText.Get()) {
        counter->SetText(Local(counterKey) + " " + std::to_string(value) + "...");
    }
}

void RewardedInterAdPopup::Open(std::function<void()> opened) {
    Engine::Tweens().Kill(Id());
    Animate(1.0f, _defaultBaseY, 0.25f, Engine::Ease::OutBack, std::move(opened));
}

void RewardedInterAdPopup::Close(std::function<void()> closed) {
    if (_closing) {
        return;
    }
    _closing = true;
    Engine::Tweens().Kill(Id());
    if (Engine::Button* cancel = _cancelButton.Get()) {
        cancel->SetInteractable(false);
    }
    Animate(0.0f, kHiddenY, 0.15f, Engine::Ease::OutCubic, [this, closed = std::move(closed)] {
        if (closed) {
            closed();
        }
        Engine::Destroy(&GetGameObject());
    });
}

void RewardedInterAdPopup::Animate(float alpha, float baseY, float duration, Engine::Ease ease,
                                   std::function<void()> done) {
    // The fade carries no completion callback; done hangs on the slide alone, so it runs once.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                duration)
            .SetTarget(this);
    }
    Engine::RectTransform* base = _popupBase.Get();
    if (!base) {
        // Without a base there is no slide to wait for, so the next step follows at once, even if
        // the fade is still running.
        done();
        return;
    }
    Engine::Tweens()
        .To([base] { return base->AnchoredPosition().y; },
            [base](float y) {
                base->SetAnchoredPosition({base->AnchoredPosition().x, y});
            },
            baseY, duration)
        .SetEase(ease)
        .SetTarget(this)
        .OnComplete(std::move(done));
}

void RewardedInterAdPopup::Cancel() {
    // Stops a running countdown, which would otherwise go on changing the text while the popup
    // slides out.
    StopAllCoroutines();
    Close(_onPopupCanceled);
}

Engine::Task RewardedInterAdPopup::Countdown(int time, std::string counterKey) {
    // A time of 3 shows 3, 2 and 1 for a second each and closes at 0; a time of 0 or less closes
    // at once.
    for (int i = time;; --i) {
        if (i <= 0) {
            Close(_onTimerComplete);
            co_return;
        }
        SetCounter(counterKey, i);
        co_await Engine::Seconds(1);
    }
}

Engine::Task RewardedInterAdPopup::FitFontSizes() {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    Engine::Text* counter = _counterText.Get();
    Engine::Button* cancel = _cancelButton.Get();
    Engine::Text* label =
        cancel ? cancel->GetGameObject().GetComponentInChildren<Engine::Text>() : nullptr;
    if (!counter || !label) {
        co_return;
    }
    // The two bottom texts take the smaller of the sizes the fitting chose, so they match.
    const int size = std::min(counter->ChosenFontSize(), label->ChosenFontSize());
    Engine::Log::Info("minFOntSize  " + std::to_string(size));
    for (Engine::Text* text : {counter, label}) {
        // With sizes 30 and 24 both texts get 24. Best fit goes off first, so the size stays put
        // as the counter text changes.
        text->SetBestFit(false);
        text->SetFontSize(static_cast<float>(size));
    }
}

}  // namespace Ads
