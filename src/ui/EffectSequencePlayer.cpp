/*
 * Turns the authored effect list into tweens. Awake starts loading the sound clips; Play settles
 * the previous run, then hands each effect to the helper for its kind, which builds a tween with
 * that effect's delay. Ownership decides how a run is ended: punch, fade and flash tweens target
 * this component, particle sequences target their own objects, and delayed sounds carry an extra
 * id. Complete treats these three groups differently, so a new kind of effect has to join the
 * right one.
 */
#include "ui/EffectSequencePlayer.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(EffectSequencePlayer)

using Engine::Tweens;

namespace {
// Used only to validate content in Awake. Play compares against the same words itself, so a new
// kind must be added in both places.
const char* const kKinds[] = {"punch", "fade", "flash", "particles", "sound"};
}

void EffectSequencePlayer::Effect::Reflect(Engine::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("delay", delay);
    v.Field("duration", duration);
    v.Field("target", target);
    v.Field("punch", punch);
    v.Field("vibrato", vibrato);
    v.Field("elasticity", elasticity);
    v.Field("fromAlpha", fromAlpha);
    v.Field("toAlpha", toAlpha);
    v.Field("color", color);
    v.Field("sprite", sprite);
    v.Field("count", count);
    v.Field("distance", distance);
    v.Field("size", size);
    v.Field("clip", clip);
    v.Field("volume", volume);
}

void EffectSequencePlayer::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("effects", effects);
    v.Field("unscaledTime", unscaledTime);
    v.Inject("_soundService", &EffectSequencePlayer::_soundService);
}

void EffectSequencePlayer::Awake() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    for (const Effect& e : effects) {
        // An unknown kind is only logged; the effect stays in the list, and Play matches no branch
        // for it.
        if (std::find(std::begin(kKinds), std::end(kKinds), e.kind) == std::end(kKinds)) {
            Engine::Log::Error("Effect sequence: unknown effect kind \"" + e.kind + "\"", this);
        }
        if (e.kind != "sound" || e.clip.empty() || !Engine::Runtime::Exists()) {
            continue;
        }
        // The slot exists before the load starts, so a callback can fill it whenever it comes. It
        // is kept as an index because later additions may reallocate the vector and would
        // invalidate a pointer. Until the clip arrives the entry holds null.
        const size_t slot = _clips.size();
        _clips.emplace_back(e.clip, nullptr);
        Engine::Handle<EffectSequencePlayer> self(this);
        Engine::Runtime::Current().Assets().Load<Engine::AudioClip>(
            e.clip, [self, slot, key = e.clip](std::shared_ptr<Engine::AudioClip> clip) {
                if (EffectSequencePlayer* player = self.Get()) {
                    player->_clips[slot].second = std::move(clip);
                } else if (clip && Engine::Runtime::Exists()) {
                    // Arrived after we were gone: give its reference back.
                    Engine::Runtime::Current().Assets().Release(key);
                }
            });
    }
}

// Stops the tweens that captured this component or raw target pointers. Only clips that arrived
// are released here; a load still pending is given back by its own callback. Two effects with the
// same clip have two entries, so the releases match the loads.
void EffectSequencePlayer::OnDestroy() {
    Tweens().Kill(Id());
    for (auto& [key, clip] : _clips) {
        if (clip && Engine::Runtime::Exists()) {
            Engine::Runtime::Current().Assets().Release(key);
        }
    }
    for (auto& particle : _particles) {
        if (Engine::GameObject* p = particle.Get()) {
            Engine::Destroy(p);
        }
    }
}

float EffectSequencePlayer::TotalDuration() const {
    float total = 0;
    for (const Effect& e : effects) {
        total = std::max(total, e.delay + e.duration);
    }
    return total;
}

// Index and generation together tell this component from another that reuses its index; index 12
// with generation 3 gives "effect-sound-12-3".
std::string EffectSequencePlayer::SoundId() const {
    return "effect-sound-" + std::to_string(Id().index) + "-" + std::to_string(Id().generation);
}

void EffectSequencePlayer::Complete() {
    // A sound still waiting for its delay is dropped, not played early.
    Tweens().Kill(SoundId());
    // Completing instead of just killing brings a punch back to its starting scale, a fade to its
    // final opacity and a flash to its resting colour.
    Tweens().Kill(Id(), true);
    // Particle sequences target the particle, so the kill above does not reach them and the
    // objects are destroyed directly. Handles of particles that already finished resolve to null
    // and are skipped.
    for (auto& particle : _particles) {
        if (Engine::GameObject* p = particle.Get()) {
            Engine::Destroy(p);
        }
    }
    _particles.clear();
}

void EffectSequencePlayer::Play() {
    // Must come before the loop: PlayFlash samples the graphic's present colour as its rest
    // colour, and in the middle of a flash that would be a blend.
    Complete();
    for (const Effect& e : effects) {
        // Resolved on each play, with this component's own object as the fallback.
        Engine::GameObject* target = e.target ? e.target.Get() : &GetGameObject();
        if (e.kind == "punch") {
            PlayPunch(e, *target);
        } else if (e.kind == "fade") {
            PlayFade(e, *target);
        } else if (e.kind == "flash") {
            PlayFlash(e, *target);
        } else if (e.kind == "particles") {
            PlayParticles(e, *target);
        } else if (e.kind == "sound") {
            PlaySound(e);
        }
    }
}

// The punch is an offset around the current scale: 0.15 on x kicks a scale of 1 towards 1.15, then
// it swings back.
void EffectSequencePlayer::PlayPunch(const Effect& e, Engine::GameObject& target) {
    Engine::Transform* t = &target.GetTransform();
    Tweens()
        .Punch([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
               e.punch, e.duration, e.vibrato, e.elasticity)
        .SetDelay(e.delay)
        .SetUnscaled(unscaledTime)
        .SetTarget(this);
}

void EffectSequencePlayer::PlayFade(const Effect& e, Engine::GameObject& target) {
    auto* group = target.GetComponent<Engine::CanvasGroup>();
    // A group added here stays on the target, so later plays find and reuse it.
    if (!group) {
        group = target.AddComponent<Engine::CanvasGroup>();
    }
    // Without a delay the start opacity is set at once, so the old one is not drawn before the
    // tween's first update. With a delay this step leaves the current opacity alone.
    if (e.delay <= 0) {
        group->SetAlpha(e.fromAlpha);
    }
    Tweens()
        .FromTo([group](float a) { group->SetAlpha(a); }, e.fromAlpha, e.toAlpha, e.duration)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(e.delay)
        .SetUnscaled(unscaledTime)
        .SetTarget(this);
}

void EffectSequencePlayer::PlayFlash(const Effect& e, Engine::GameObject& target) {
    auto* graphic = target.GetComponent<Engine::Graphic>();
    if (!graphic) {
        Engine::Log::Error("Effect sequence: a flash needs a graphic on " + target.Name(), this);
        return;
    }
    const Engine::Color rest = graphic->GetColor();
    auto set = [graphic](Engine::Color c) { graphic->SetColor(c); };
    // The duration is split evenly: 0.3 seconds gives 0.15 to the flash colour and 0.15 back. The
    // delay is an interval inside the sequence, so the whole still ends at delay plus duration, as
    // TotalDuration assumes.
    Tweens()
        .NewSequence()
        .AppendInterval(e.delay)
        .Append(Tweens().FromTo(set, rest, e.color, e.duration * 0.5f))
        .Append(Tweens().FromTo(set, e.color, rest, e.duration * 0.5f))
        .SetUnscaled(unscaledTime)
        .SetTarget(this);
}

void EffectSequencePlayer::PlayParticles(const Effect& e, Engine::GameObject& target) {
    // Bounds the objects created per burst: a negative count makes none and 500 makes 64.
    const int count = std::clamp(e.count, 0, 64);
    Engine::Random& random = Engine::Random::Shared();
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* p = Engine::GameObject::Create("Particle", &target);
        auto* rect = p->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({e.size, e.size});
        auto* image = p->AddComponent<Engine::Image>();
        image->SetSpriteKey(e.sprite);
        image->SetColor(e.color);
        // Keeps the flying pictures from taking pointer input meant for what lies beneath them.
        image->SetRaycastTarget(false);
        // A delayed particle stays hidden until its sequence activates it; otherwise it would sit
        // at the centre during the wait.
        p->SetActive(e.delay <= 0);
        _particles.emplace_back(p);

        // Evenly around the circle, each a little off its spoke so bursts do not look stamped.
        const float angle = (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) /
                            static_cast<float>(std::max(count, 1)) * 2 * std::numbers::pi_v<float>;
        // With six particles the spokes are 60 degrees apart and the offset is at most 18, so
        // neighbours keep at least 24 degrees between them. A distance of 140 gives a reach from
        // 105 to 140.
        const float reach = e.distance * random.Range(0.75f, 1.0f);
        const Engine::Vector2 end{std::cos(angle) * reach, std::sin(angle) * reach};
        // Keeps the red, green and blue values so that only the opacity changes during the flight.
        const Engine::Color clear{e.color.r, e.color.g, e.color.b, 0};
        // The fade is joined to the movement so both run together, and the destroy callback comes
        // last because both tweens write to components of the particle.
        Tweens()
            .NewSequence()
            .AppendInterval(e.delay)
            .AppendCallback([p] { p->SetActive(true); })
            .Append(Tweens()
                        .FromTo([rect](Engine::Vector2 v) { rect->SetAnchoredPosition(v); },
                                Engine::Vector2{0, 0}, end, e.duration)
                        .SetEase(Engine::Ease::OutCubic))
            .Join(Tweens()
                      .FromTo([image](Engine::Color c) { image->SetColor(c); }, e.color, clear,
                              e.duration)
                      .SetEase(Engine::Ease::InQuad))
            .AppendCallback([p] { Engine::Destroy(p); })
            .SetUnscaled(unscaledTime)
            .SetTarget(p);
    }
}

void EffectSequencePlayer::PlaySound(const Effect& e) {
    // Key and volume are copied because the call may come after the delay. The clip is looked up
    // only then, so one that arrives during the wait still plays.
    auto play = [this, key = e.clip, volume = e.volume] {
        ISoundService* sounds = _soundService.Get();
        // Several effects may share a key; the first loaded entry is used, and the return keeps
        // the clip from playing once per entry.
        for (const auto& [clipKey, clip] : _clips) {
            if (clipKey == key && clip && sounds) {
                if (Engine::AudioSource* source = sounds->PlayClip(clip, false).Get()) {
                    // Scales the volume the sound service chose instead of replacing it: 0.8 with
                    // an effect volume of 0.5 gives 0.4.
                    source->SetVolume(source->Volume() * volume);
                }
                return;
            }
        }
    };
    // An undelayed sound starts inside Play and has no tween, so a later Complete does not stop
    // it.
    if (e.delay <= 0) {
        play();
        return;
    }
    // The separate id lets Complete kill this wait before it completes the other tweens, which
    // would otherwise run the callback and play the sound early.
    Tweens()
        .Wait(e.delay)
        .SetUnscaled(unscaledTime)
        .SetTarget(this)
        .SetId(SoundId())
        .OnComplete(play);
}

}  // namespace Velvik::Core::Services::UI
