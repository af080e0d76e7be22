/*
 * Turns a card over in two halves and swaps its pictures between them. Build stores the options,
 * shows the card as disabled and enables it once the sound has a clip. Open and Close both start
 * TurnOver, which runs as a runtime task and holds the card by handle, because the callbacks or a
 * closing screen may destroy it midway. The tweens here all target the card, so killing by its id
 * in SetActiveButton stops turning and scaling as well as fading.
 */
#include "games/MatchGameCard.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(MatchGameCard)

namespace {
// The waits of the turn-over are whole milliseconds of real time.
Engine::WaitAwaiter<Engine::WaitKind::RealSeconds> Milliseconds(float seconds) {
    // The fraction of a millisecond is cut off, not rounded: 0.0625 s is 62.5 ms and waits 0.062
    // s.
    return Engine::RealSeconds(std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0);
}
}  // namespace

void MatchGameCard::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("forwardIconImage", forwardIconImage);
    v.Field("backIconImage", backIconImage);
    v.Field("disabledScale", disabledScale);
    v.Field("disabledAlpha", disabledAlpha);
    v.Field("activationDuration", activationDuration);
    v.Field("openScaleSize", openScaleSize);
    v.Field("winScaleSize", winScaleSize);
}

MatchGameCard* MatchGameCard::Build(MatchGameCardOptions options) {
    _options = std::move(options);
    _button = GetComponent<Engine::Button>();
    _shadow = GetComponent<Engine::Shadow>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (Engine::Button* button = _button.Get()) {
        button->onClick.Add(this, [this] { Open(); });
    }
    if (Engine::Image* back = backIconImage.Get(); back && _options.sound) {
        back->SetSpriteKey(_options.sound->spriteIcon.key);
    }
    // Scale and alpha are set directly first, so that the tweens of SetActiveButton start from the
    // disabled look and a card with a clip visibly grows and brightens.
    GetTransform().SetLocalScale({disabledScale, disabledScale, disabledScale});
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(disabledAlpha);
    }
    SetActiveButton(_options.sound && _options.sound->Clip() != nullptr);
    if (_options.sound) {
        // Added even when the clip is already present; a later clip event then just enables the
        // card again.
        _options.sound->EventClipSet.Add(this, [this] { OnSoundLoaded(); });
        _subscribed = true;
    }
    return this;
}

void MatchGameCard::OnSoundLoaded() {
    if (_subscribed && _options.sound) {
        // One arrival is enough, so the card unsubscribes on the first. The flag tells OnDestroy
        // that nothing is left to remove.
        _options.sound->EventClipSet.RemoveOwner(this);
    }
    _subscribed = false;
    SetActiveButton(true);
}

void MatchGameCard::SetActiveButton(bool enabled) {
    _enabled = enabled;
    Engine::Tweens().Kill(Id());
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                enabled ? 1.0f : disabledAlpha, activationDuration)
            .SetTarget(this);
    }
    TweenScale(enabled ? 1.0f : disabledScale, activationDuration, Engine::Easing::Default);
    if (Engine::Button* button = _button.Get()) {
        button->SetInteractable(enabled);
    }
}

void MatchGameCard::TweenScale(float to, float duration, Engine::Ease ease,
                               std::function<void()> done) {
    Engine::Transform* t = &GetTransform();
    auto tween =
        Engine::Tweens()
            .To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                Engine::Vector3{to, to, to}, duration)
            .SetEase(ease)
            .SetTarget(this);
    if (done) {
        tween.OnComplete(std::move(done));
    }
}

void MatchGameCard::TweenRotation(float angle, float duration, Engine::Ease ease) {
    Engine::Transform* t = &GetTransform();
    // The end is relative to the rotation at the time of the call, so TurnOver asks for 90 degrees
    // twice to make a half turn, and -90 twice to undo it.
    const Engine::Quaternion end =
        t->LocalRotation() * Engine::Quaternion::AngleAxis(angle, {0, 1, 0});
    Engine::Tweens()
        .To([t] { return t->LocalRotation(); },
            [t](Engine::Quaternion q) { t->SetLocalRotation(q); }, end, duration)
        .SetEase(ease)
        .SetTarget(this);
}

void MatchGameCard::Open() {
    // cardOpened may destroy the card, so the handle decides whether there is still something to
    // turn.
    Engine::Handle<MatchGameCard> self(this);
    if (_options.cardOpened) {
        _options.cardOpened(this);
    }
    if (self) {
        Engine::Runtime::Current().Spawn(TurnOver(self, true, {}));
    }
}

void MatchGameCard::Close(std::function<void()> onClosed) {
    Engine::Runtime::Current().Spawn(
        TurnOver(Engine::Handle<MatchGameCard>(this), false, std::move(onClosed)));
}

Engine::Task MatchGameCard::TurnOver(Engine::Handle<MatchGameCard> card, bool open,
                                     std::function<void()> done) {
    if (!card) {
        co_return;
    }
    // Copies: the card may be gone when they are needed.
    const auto animPlay = card->_options.animPlay;
    const float duration = card->_options.animDuration;
    if (Engine::Button* button = card->_button.Get()) {
        // Opening blocks further taps from the start, so a face-up card cannot be opened again.
        // Closing allows them again at once, before the card has finished turning.
        button->SetInteractable(!open);
    }
    if (animPlay) {
        animPlay(card.Get(), true);
    }
    // animPlay is outside code that may have destroyed the card, so it is checked again before its
    // members are used.
    if (!card) {
        co_return;
    }
    const float angle = open ? 90.0f : -90.0f;
    if (Engine::Shadow* shadow = card->_shadow.Get()) {
        const Engine::Vector2 offset = shadow->EffectDistance();
        Engine::Handle<Engine::Shadow> target(shadow);
        Engine::Tweens()
            .To([target] { return target ? target->EffectDistance() : Engine::Vector2{}; },
                [target](Engine::Vector2 d) {
                    if (target) {
                        target->SetEffectDistance(d);
                    }
                },
                Engine::Vector2{-offset.x, offset.y}, duration)
            .SetTarget(card.Get());
    }
    card->TweenRotation(angle, duration * 0.5f, Engine::Ease::InQuad);
    card->TweenScale(card->openScaleSize, duration * 0.5f, Engine::Ease::OutQuad);
    // Changes as the turn begins, so FaceUp() is ahead of the pictures, which swap half way.
    card->_faceUp = open;

    co_await Milliseconds(duration * 0.5f);

    // A missing card does not end the task here: the second wait still runs, so done comes at its
    // usual time.
    if (!card) {
        Engine::Log::Info(
            "\xD0\xA1"
            "ard destroyed: its screen closed before the second half");
    } else {
        // After a quarter turn the card is edge-on, which hides the swap. Opening shows
        // backIconImage, the one that Build gave the sound's picture.
        if (Engine::Image* forward = card->forwardIconImage.Get()) {
            forward->GetGameObject().SetActive(!open);
        }
        if (Engine::Image* back = card->backIconImage.Get()) {
            back->GetGameObject().SetActive(open);
        }
        card->TweenRotation(angle, duration * 0.5f, Engine::Ease::OutQuad);
        card->TweenScale(1.0f, duration * 0.5f, Engine::Ease::OutBounce);
    }

    co_await Milliseconds(duration * 0.5f);

    // animPlay needs a living card, but done does not and runs even if the card went during the
    // waits. The order lets the screen see the animation as over before done acts.
    if (card && animPlay) {
        animPlay(card.Get(), false);
    }
    if (done) {
        done();
    }
}

void MatchGameCard::PlayWinAnim(std::function<void()> winAnimPlayed) {
    Engine::Handle<MatchGameCard> self(this);
    // Grows to winScaleSize in 0.1 s and settles back to 1 in 0.25 s. The callback is handed to
    // the second tween only, so it does not run if the card is gone by then.
    TweenScale(winScaleSize, 0.1f, Engine::Easing::Default,
               [self, winAnimPlayed = std::move(winAnimPlayed)] {
                   if (!self) {
                       return;
                   }
                   self->TweenScale(1.0f, 0.25f, Engine::Ease::OutBack, winAnimPlayed);
               });
}

void MatchGameCard::OnDestroy() {
    if (_subscribed && _options.sound) {
        // The sound is shared and can outlive the card, while the handler captured a plain pointer
        // to it; left subscribed, a later clip would call into a destroyed card.
        _options.sound->EventClipSet.RemoveOwner(this);
    }
    _subscribed = false;
}

}  // namespace Gigglewick
