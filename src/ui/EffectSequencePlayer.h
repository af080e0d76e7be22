#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class AudioClip;
}

namespace Velvik::Core::Services {
class ISoundService;
}

namespace Velvik::Core::Services::UI {

/// An authored list of effects that play together when asked: a scale punch, a fade of a
/// canvas group, a colour flash of a graphic, a burst of small pictures flying out, a sound.
/// Each effect starts after its own delay on the effect's target (its own object when none is
/// named). The sequence plays on real time unless told otherwise, so it runs in a paused game.
/// Sounds are clips by content key, loaded when the player wakes and played through the sound
/// service; a clip that has not arrived yet is skipped.
///
/// Playing again first completes what still runs, so repeated plays never drift from the
/// rest state.
class EffectSequencePlayer : public Engine::Component {
    GW_COMPONENT(EffectSequencePlayer, Engine::Component)
public:
    /// One effect. `kind` is "punch", "fade", "flash", "particles" or "sound"; the fields of
    /// the other kinds are ignored.
    struct Effect {
        std::string kind;
        /// Seconds before it starts, and how long it runs.
        float delay = 0;
        float duration = 0.3f;
        Engine::Handle<Engine::GameObject> target;
        // punch: the scale kick, swings per second, how far swings overshoot (0..1)
        Engine::Vector3 punch{0.15f, 0.15f, 0};
        float vibrato = 8;
        float elasticity = 0.6f;
        // fade: group opacity from, to
        float fromAlpha = 0;
        float toAlpha = 1;
        // flash: the colour the graphic turns to and back from
        Engine::Color color = Engine::Color::White();
        // particles: picture, how many, how far they fly, their size (UI units)
        std::string sprite = "sprites/star";
        int count = 6;
        float distance = 140;
        float size = 36;
        // sound: the clip's content key and volume
        std::string clip;
        float volume = 1;

        void Reflect(Engine::FieldVisitor& v);
    };

    void Play();
    /// Jumps what runs to its end and removes flying particles.
    void Complete();
    /// The longest delay plus duration: when everything has finished.
    float TotalDuration() const;

    const std::vector<Effect>& Effects() const { return effects; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayPunch(const Effect& e, Engine::GameObject& target);
    void PlayFade(const Effect& e, Engine::GameObject& target);
    void PlayFlash(const Effect& e, Engine::GameObject& target);
    void PlayParticles(const Effect& e, Engine::GameObject& target);
    void PlaySound(const Effect& e);
    std::string SoundId() const;

    std::vector<Effect> effects;
    bool unscaledTime = true;
    Engine::Handle<ISoundService> _soundService;
    std::vector<std::pair<std::string, std::shared_ptr<Engine::AudioClip>>> _clips;
    std::vector<Engine::Handle<Engine::GameObject>> _particles;
};

}  // namespace Velvik::Core::Services::UI
