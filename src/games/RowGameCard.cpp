/*
 * Pulses a card with its sound, passes taps to a callback given in Build, and stops the sound
 * after a set time.
 */
#include "games/RowGameCard.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(RowGameCard)

void RowGameCard::Reflect(Engine::FieldVisitor& v) {
    GameCard3D::Reflect(v);
    v.Field("maxSoundDuration", maxSoundDuration);
}

RowGameCard* RowGameCard::Build(std::shared_ptr<SoundsHolder::SoundCategory> soundCategory,
                                Callback onClicked) {
    Init(std::move(soundCategory));
    _onClicked = std::move(onClicked);
    return this;
}

void RowGameCard::PulseAnim() {
    // Comes first: an unfinished pulse would fight the new one over the scale, and a later kill
    // would also remove the tween started below.
    Engine::Tweens().Kill(Id());
    PlaySound();
    StartStopTimer();
    SuccessAnimation();
    Engine::Transform* t = &GetTransform();
    auto get = [t] { return t->LocalScale(); };
    auto set = [t](Engine::Vector3 s) { t->SetLocalScale(s); };
    Engine::Handle<RowGameCard> self(this);
    Engine::Tweens()
        .To(get, set, Engine::Vector3{0.8f, 0.8f, 0.8f}, 0.1f)
        .SetTarget(this)
        .OnComplete([self, get, set] {
            // The growth back to full size starts only if the card still exists once the shrink is
            // done.
            if (self) {
                Engine::Tweens()
                    .To(get, set, Engine::Vector3{1, 1, 1}, 0.2f)
                    .SetEase(Engine::Ease::OutBack)
                    .SetTarget(self.Get());
            }
        });
}

void RowGameCard::OnButtonClicked() {
    // The callback may destroy the card, so the handle is checked before the timer is started on
    // it.
    Engine::Handle<RowGameCard> self(this);
    if (_onClicked) {
        _onClicked(this);
    }
    if (self) {
        StartStopTimer();
    }
}

void RowGameCard::StartStopTimer() {
    StartCoroutine(StopTimer());
}

Engine::Task RowGameCard::StopTimer() {
    // Each timer runs on its own: with a limit of 1 s, a pulse at 0 s and a tap at 0.6 s stop the
    // sound at 1 s and again at 1.6 s.
    co_await Engine::Seconds(maxSoundDuration);
    StopSound();
}

void RowGameCard::OnDisable() {
    ReleaseCategory();
}

}  // namespace Gigglewick
