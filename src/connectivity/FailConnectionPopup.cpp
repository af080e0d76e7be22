/*
 * Lets the player retry the connection from a popup. Awake finds the UIPopup on the same object
 * and connects the button. A press locks the button and asks the monitor for a check, whose report
 * unlocks it and then either closes the popup or shakes it to show that the connection is still
 * down.
 */
#include "connectivity/FailConnectionPopup.h"

#include "connectivity/InternetConnectionMonitor.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace InternetConnectionMonitoring {

GW_REGISTER_COMPONENT(FailConnectionPopup)

void FailConnectionPopup::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_failAnimDurationIn", _failAnimDurationIn);
    v.Field("_failAnimDurationOut", _failAnimDurationOut);
    v.Field("_retryButton", _retryButton);
    v.Field("_baseTransform", _baseTransform);
}

void FailConnectionPopup::Awake() {
    // Without it the popup still retries and shakes, but a Connected report has nothing to close.
    _popup = GetComponent<Velvik::Core::Services::UI::UIPopup>();
    if (!_popup) {
        Engine::Log::Error("FailConnectionPopup: no UIPopup on its object", &GetGameObject());
    }
    if (Engine::Button* button = _retryButton.Get()) {
        button->onClick.Add(this, [this] { OnRetryButtonClicked(); });
    } else {
        Engine::Log::Error("FailConnectionPopup: _retryButton is not set", &GetGameObject());
    }
}

void FailConnectionPopup::OnDestroy() {
    // The shake's callbacks hold a plain pointer to the base transform, so the tween must not run
    // on after this component.
    Engine::Tweens().Kill(Id());
}

void FailConnectionPopup::OnRetryButtonClicked() {
    if (Engine::Button* button = _retryButton.Get()) {
        button->SetInteractable(false);
    }
    InternetConnectionMonitor* monitor = InternetConnectionMonitor::Instance();
    if (!monitor) {
        // Nothing can vouch for a connection: answer as offline rather than freeze the button.
        Engine::Log::Error("FailConnectionPopup: no InternetConnectionMonitor", &GetGameObject());
        OnReport(ConnectionState::Disconnected);
        return;
    }
    // A handle instead of this, because the popup can be gone by the time the report arrives.
    Engine::Handle<FailConnectionPopup> self(this);
    monitor->ForceConnectionCheck([self](ConnectionState state) {
        if (self) {
            self->OnReport(state);
        }
    });
}

void FailConnectionPopup::OnReport(ConnectionState state) {
    if (Engine::Button* button = _retryButton.Get()) {
        // Unlocked for either result, before the branch, so a failed check can be followed by
        // another press.
        button->SetInteractable(true);
    }
    if (state == ConnectionState::Connected) {
        if (auto* popup = _popup.Get()) {
            popup->Close();
        }
        return;
    }
    Shake();
}

void FailConnectionPopup::Shake() {
    Engine::Transform* base = _baseTransform.Get();
    // The shake is only feedback; without a base transform it is left out and the retry works the
    // same.
    if (!base) {
        return;
    }
    Engine::Tweens().Kill(Id());  // a new report restarts the shake from where it is
    auto get = [base] { return base->LocalScale(); };
    auto set = [base](Engine::Vector3 s) { base->SetLocalScale(s); };
    // Shrinks to 0.9 and returns to 1, where OutBack swings slightly past 1 before settling. Both
    // goals are fixed scales, not relative to the current one, so a shake cut short by the next
    // still ends at 1.
    Engine::Tweens()
        .NewSequence()
        .Append(
            Engine::Tweens().To(get, set, Engine::Vector3{0.9f, 0.9f, 0.9f}, _failAnimDurationIn))
        .Append(Engine::Tweens()
                    .To(get, set, Engine::Vector3{1, 1, 1}, _failAnimDurationOut)
                    .SetEase(Engine::Ease::OutBack))
        .SetTarget(this);
}

}  // namespace InternetConnectionMonitoring
