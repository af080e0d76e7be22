#pragma once

#include <functional>
#include <string>

#include "engine/tween/Easing.h"
#include "games/GameCard3D.h"

namespace Gigglewick {

/// A card of the hit game: its icon rises out of its frame for a while and sinks again. A tap
/// while it is fully up is a hit (the card fades out for the rest of the deal); any other tap
/// only shakes it.
class HitGameCard : public GameCard3D {
    GW_COMPONENT(HitGameCard, GameCard3D)
public:
    using Callback = std::function<void(HitGameCard*)>;

    HitGameCard* Build(std::shared_ptr<SoundsHolder::SoundCategory> soundCategory,
                       Callback onCompleted, Callback onClicked);
    /// Rises over `duration`, stays up `hideDelay` seconds and sinks over `duration`.
    void Show(float duration, float hideDelay);
    void ShowAnimation(float duration);
    void HideAnimation(float duration);

    /// Fully up: a tap now is a hit.
    bool Shown() const { return _shown; }
    bool Completed() const { return _completed; }
    const std::string& TweenIdShow() const { return _tweenIdShow; }
    const std::string& TweenIdButton() const { return _tweenIdButton; }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnButtonClicked() override;
    void OnDisable() override;

private:
    Engine::Task ShowTask(float duration, float hideDelay);
    void TweenIcon(Engine::Vector2 min, Engine::Vector2 max, float duration, Engine::Ease ease,
                   bool markShown);
    void TweenScale(float to, float duration, Engine::Ease ease, std::function<void()> done);

    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;
    bool _completed = false;
    bool _shown = false;
    Callback _onCompleted;
    Callback _onClicked;
    std::string _tweenIdShow;
    std::string _tweenIdButton;
};

}  // namespace Gigglewick
