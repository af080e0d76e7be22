#pragma once

#include "engine/core/Component.h"
#include "ui/IUIPartCloseDelay.h"

namespace Velvik::Core::Services::UI {

class EffectSequencePlayer;

/// Plays the effect sequence of its object when the screen, popup or toast above it opens or
/// closes, or the popup above it is shown or hidden (`_eventType` flags). As a close delay it
/// answers the forced delay, or the sequence's length when it plays on Close or Hide.
class FeedbackUIAnimation : public Engine::Component, public IUIPartCloseDelay {
    GW_COMPONENT(FeedbackUIAnimation, Engine::Component)
public:
    enum EventType : int { Open = 1, Close = 2, Show = 4, Hide = 8 };

    float GetDelay() override;
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void PlayFeedback();

    bool useForceDelay = false;
    /// Seconds.
    float forceDelay = 0;
    int _eventType = Open;
    Engine::Handle<EffectSequencePlayer> _feedback;
};

}  // namespace Velvik::Core::Services::UI
