/*
 * Plays a panel's landing sound and dip. Awake requests the clip, Start injects the sound service,
 * and PlayJumpEffect uses whichever of them has arrived by then. OnDestroy gives back the clip
 * that Awake asked for.
 */
#include "games/RhythmTrackPanel.h"

#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Gigglewick {
using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(RhythmTrackPanel)

void RhythmTrackPanel::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Inject("_soundService", &RhythmTrackPanel::_soundService);
}

void RhythmTrackPanel::Awake() {
    if (clip.Empty() || !Engine::Runtime::Exists()) {
        return;
    }
    _clipLoaded = true;
    // Guards against an answer that comes after the panel is gone.
    Engine::Handle<RhythmTrackPanel> self(this);
    Engine::Runtime::Current().Assets().Load<Engine::AudioClip>(
        clip.key, [self](std::shared_ptr<Engine::AudioClip> loaded) {
            if (self) {
                self->_clip = std::move(loaded);
            }
        });
}

void RhythmTrackPanel::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
}

void RhythmTrackPanel::OnDestroy() {
    if (_clipLoaded && Engine::Runtime::Exists()) {
        Engine::Runtime::Current().Assets().Release(clip.key);
    }
}

void RhythmTrackPanel::PlayJumpEffect(bool win) {
    // A missing clip or service only mutes the landing; the dip below still runs.
    if (_clip && _soundService) {
        if (auto source = _soundService->PlayClip(_clip, false)) {
            source->SetVolume(volume);
        }
    }
    Engine::Transform* t = &GetGameObject().GetTransform();
    auto getY = [t] { return t->LocalPosition().y; };
    // Reads the position afresh at each step and replaces only y, so sideways or forward moves
    // made meanwhile are kept.
    auto setY = [t](float y) {
        Engine::Vector3 p = t->LocalPosition();
        t->SetLocalPosition({p.x, y, p.z});
    };
    auto& tweens = Engine::Tweens();
    // A win sinks to -0.5 in 0.1 s and springs back over 1 s; other landings sink to -0.1 and
    // return in 0.2 s. Both end at local height 0, whatever the height before.
    tweens.NewSequence()
        .Append(tweens.To(getY, setY, win ? -0.5f : -0.1f, 0.1f))
        .Append(tweens.To(getY, setY, 0.0f, win ? 1.0f : 0.2f)
                    .SetEase(win ? Engine::Ease::OutElastic : Engine::Ease::OutBack))
        .SetTarget(t);
}

}  // namespace Gigglewick
