#pragma once

#include <functional>
#include <memory>

#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Shadow;
}  // namespace Engine

namespace Gigglewick {

/// A card of the match game: face down until tapped, then it turns over (a half turn about its
/// vertical axis, the faces swapping half way) and shows its sound's category picture. It
/// stays small, dimmed and untappable until its sound's clip has arrived.
///
/// NOTE: the turn-over runs on real-time waits in a task of the runtime, so it goes on after
/// the card's screen is gone; it checks the card before every step.
class MatchGameCard : public Engine::Component {
    GW_COMPONENT(MatchGameCard, Engine::Component)
public:
    struct MatchGameCardOptions {
        float animDuration = 0.4f;
        float winAnimDuration = 0.5f;
        float animEndDelay = 0.5f;
        std::shared_ptr<SoundsHolder::Sound> sound;
        std::function<void(MatchGameCard*)> cardOpened;
        std::function<void(MatchGameCard*, bool)> animPlay;
    };

    MatchGameCard* Build(MatchGameCardOptions options);
    /// The win bounce; `winAnimPlayed` (may be empty) runs when it ends.
    void PlayWinAnim(std::function<void()> winAnimPlayed);
    /// Turns the card face down; `onClosed` (may be empty) runs when the animation ends.
    void Close(std::function<void()> onClosed);
    /// A tap: tells the screen, then turns the card face up.
    void Open();

    const std::shared_ptr<SoundsHolder::Sound>& Sound() const { return _options.sound; }
    bool Enabled() const { return _enabled; }
    bool FaceUp() const { return _faceUp; }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    void SetActiveButton(bool enabled);
    void OnSoundLoaded();
    static Engine::Task TurnOver(Engine::Handle<MatchGameCard> card, bool open,
                                 std::function<void()> done);
    void TweenScale(float to, float duration, Engine::Ease ease, std::function<void()> done = {});
    void TweenRotation(float angle, float duration, Engine::Ease ease);

    Engine::Handle<Engine::Image> forwardIconImage;
    Engine::Handle<Engine::Image> backIconImage;
    float disabledScale = 0.8f;
    float disabledAlpha = 0.4f;
    float activationDuration = 0.2f;
    float openScaleSize = 1.15f;
    float winScaleSize = 1.2f;

    Engine::Handle<Engine::Button> _button;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::Shadow> _shadow;
    MatchGameCardOptions _options;
    bool _enabled = false;
    bool _faceUp = false;
    bool _subscribed = false;
};

}  // namespace Gigglewick
