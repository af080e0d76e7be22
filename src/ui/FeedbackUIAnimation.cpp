/*
 * Connects an effect sequence to the events of the interface objects above it. Awake looks up the
 * sequence and subscribes one handler to each event whose flag is set; GetDelay works apart from
 * those events and only reports how long closing should wait.
 */
#include "ui/FeedbackUIAnimation.h"

#include "engine/core/FieldVisitor.h"

#include "engine/core/Log.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/IOpenCloseUI.h"
#include "ui/IShowHideUI.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(FeedbackUIAnimation)

void FeedbackUIAnimation::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("useForceDelay", useForceDelay);
    v.Field("forceDelay", forceDelay);
    v.Field("_eventType", _eventType);
}

void FeedbackUIAnimation::Awake() {
    _feedback = GetComponent<EffectSequencePlayer>();
    if (!_feedback) {
        Engine::Log::Error("Feedback UI Animation: no effect sequence on its object", this);
    }
    Engine::GameObject& self = GetGameObject();
    // The two lookups are independent, so flags from both groups can be combined: Open and Hide
    // together are 9 and play the sequence on either event.
    if (auto* ui = self.GetComponentInParent<IOpenCloseUI>(true)) {
        if (_eventType & Open) {
            ui->Opened.Add(this, [this] { PlayFeedback(); });
        }
        if (_eventType & Close) {
            ui->Closed.Add(this, [this] { PlayFeedback(); });
        }
    }
    if (auto* ui = self.GetComponentInParent<IShowHideUI>(true)) {
        if (_eventType & Show) {
            ui->Shown.Add(this, [this] { PlayFeedback(); });
        }
        if (_eventType & Hide) {
            ui->Hidden.Add(this, [this] { PlayFeedback(); });
        }
    }
}

void FeedbackUIAnimation::PlayFeedback() {
    // Looked up at each event, so a missing sequence makes the event do nothing.
    if (EffectSequencePlayer* feedback = _feedback.Get()) {
        feedback->Play();
    }
}

float FeedbackUIAnimation::GetDelay() {
    // The forced delay wins over the flags and applies even when no sequence was found.
    if (useForceDelay) {
        return forceDelay;
    }
    // Close and Hide together form the mask 10. The default flag Open is 1 and gives 0, so an
    // effect that plays only on opening does not hold up closing.
    if ((_eventType & (Close | Hide)) != 0 && _feedback) {
        return _feedback->TotalDuration();
    }
    return 0;
}

}  // namespace Velvik::Core::Services::UI
