#pragma once

#include <functional>

#include "games/GameCard3D.h"

namespace Gigglewick {

/// A card of the row game: it pulses and plays its sound when the row shows it, and reports
/// taps to the screen. Every pulse and tap starts a timer that stops whatever the card plays
/// after `maxSoundDuration`; timers are never cancelled.
class RowGameCard : public GameCard3D {
    GW_COMPONENT(RowGameCard, GameCard3D)
public:
    using Callback = std::function<void(RowGameCard*)>;

    RowGameCard* Build(std::shared_ptr<SoundsHolder::SoundCategory> soundCategory,
                       Callback onClicked);
    /// The card's turn in a shown row.
    void PulseAnim();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnButtonClicked() override;
    void OnDisable() override;

private:
    void StartStopTimer();
    Engine::Task StopTimer();

    /// Seconds a sound may play after a pulse or a tap.
    float maxSoundDuration = 1;
    Callback _onClicked;
};

}  // namespace Gigglewick
