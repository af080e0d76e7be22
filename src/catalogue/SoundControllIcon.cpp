/*
 * Plays a sound in a loop while the control is held and moves a picture and a set of rings with
 * it. A press goes through TrySpawnSound to a looping player and the Repetitions task, which
 * checks after each pass whether the control is still held. A release in the first pass lets that
 * pass finish; a later one stops the sound at once. Tweens of the control's size and of the ring
 * group share this component's id and are ended together, while the rings' growth and the flat
 * picture's tilt have ids of their own.
 */
#include "catalogue/SoundControllIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include "catalogue/ModelIcon.h"

#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectTransformEvents.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(SoundControllIcon)

using Engine::Ease;
using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;

namespace {

Vector3 Uniform(float s) {
    return {s, s, s};
}

// How far the icon tilts while its sound plays: the flat icon's stand-in for the model's sound
// animation.
constexpr float WobbleDegrees = 7.0f;
// Seconds aimed at for one swing; SetIconAnim stretches or shortens it until whole swings fill a
// repetition.
constexpr float WobblePeriod = 0.18f;

}  // namespace

void SoundControllIcon::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_config", _config);
    v.Field("_equalizerRoot", _equalizerRoot);
    v.Field("_modelPicture", _modelPicture);
    v.Inject("_soundService", &SoundControllIcon::_soundService);
}

void SoundControllIcon::Awake() {
    if (!_config) {
        Engine::Log::Error("Sound Controll Icon: no config; the control keeps its defaults", this);
    }
}

Engine::RectTransform* SoundControllIcon::Rect() const {
    return GetComponent<Engine::RectTransform>();
}

Engine::AudioSource* SoundControllIcon::PlayingSource() const {
    return _audioSource.Get();
}

ModelIcon* SoundControllIcon::IconInstance() const {
    return _iconInstance.Get();
}

std::vector<Engine::Image*> SoundControllIcon::EqualizerImages() const {
    std::vector<Engine::Image*> out;
    for (const auto& ring : _equalizerImages) {
        if (Engine::Image* image = ring.Get()) {
            out.push_back(image);
        }
    }
    return out;
}

void SoundControllIcon::Init(std::shared_ptr<SoundsHolder::Sound> sound) {
    Velvik::Core::Services::ServiceLocator::InjectServicesInComponent(
        Velvik::Core::Services::ServiceLocator::Default(), this);
    _sound = std::move(sound);
    const float scale = _config ? _config->soundButtonScale : 1.0f;

    if (Engine::RectTransform* rect = Rect()) {
        // The picture is narrowed (or widened, below 1) by as much as the control grows, so the
        // icon keeps its size against the rings while it plays.
        Vector2 min = rect->AnchorMin();
        Vector2 max = rect->AnchorMax();
        // With a scale of 1.2, anchors at 0 and 1 move to 0.2 and 0.8; with 0.9 they move to -0.1
        // and 1.1. Without a config the scale is 1 and nothing moves.
        min.x -= 1.0f - scale;
        max.x += 1.0f - scale;
        rect->SetAnchors(min, max);
    }
    ShowIcon();
    // Init can run again for another sound, and the flag keeps the touch handlers from being added
    // twice.
    if (!_subscribed) {
        if (auto* events = GetComponent<Velvik::Core::Services::UI::RectTransformEvents>()) {
            events->PointerDown.Add(this,
                                    [this](Engine::PointerEventData& d) { OnPointerDown(d); });
            events->PointerUp.Add(this, [this](Engine::PointerEventData& d) { OnPointerUp(d); });
            _subscribed = true;
        } else {
            Engine::Log::Error("Sound Controll Icon: no RectTransformEvents; touches are lost",
                               this);
        }
    }
    // One ring task serves the component from here on, so a later Init does not start another.
    if (!_ringTask && _config && _equalizerRoot) {
        _ringTask = StartCoroutine(Rings());
    }
}

void SoundControllIcon::ShowIcon() {
    auto* image = GetComponent<Engine::Image>();
    // An instance is made only if there is a raw image to show it in, and one that already exists
    // is kept.
    if (_sound && !_sound->modelIcon.Empty() && _modelPicture && !_iconInstance) {
        _iconInstance = ModelIcon::Create(_sound->modelIcon.key);
    }
    Engine::RectTransform* rect = Rect();
    if (ModelIcon* icon = _iconInstance.Get(); icon && rect) {
        // The picture at the rectangle's size on the screen, canvas scale included.
        std::array<Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their differences give width and height; the
        // absolute value keeps a mirrored rectangle's size positive.
        icon->GetTexture(
            {std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)});
        if (image) {
            // Still the touch target, drawn as nothing.
            image->SetSpriteKey("");
            image->SetColor({1, 1, 1, 0});
        }
        return;
    }
    if (Engine::RawImage* picture = _modelPicture.Get()) {
        picture->GetGameObject().SetActive(false);
    }
    if (image) {
        if (_sound) {
            // A sound without a flat picture of its own shows its model's.
            const std::string& model = _sound->modelIcon.key;
            const size_t slash = model.find_last_of('/');
            const size_t dot = model.find_last_of('.');
            // The name is what stands between the last slash and the last dot: "models/cat.glb"
            // gives "cat" and so "sprites/icons/cat.png". In "a.b/cat" the dot belongs to the
            // folder, so the name runs to the end.
            const std::string name = model.substr(
                slash == std::string::npos ? 0 : slash + 1,
                dot == std::string::npos || dot < slash ? std::string::npos : dot - (slash + 1));
            image->SetSpriteKey(!_sound->spriteIcon.Empty() ? _sound->spriteIcon.key
                                                            : "sprites/icons/" + name + ".png");
        }
        image->SetPreserveAspect(true);
    }
}

void SoundControllIcon::OnPointerDown(Engine::PointerEventData&) {
    _isPointerDown = true;
    // Each press counts as a first pass again, even if it cuts off a sound that is still playing.
    _firstLoop = true;
    TrySpawnSound();
}

void SoundControllIcon::OnPointerUp(Engine::PointerEventData&) {
    _isPointerDown = false;
    // During the first pass the sound is left alone, so a short tap still plays it once;
    // Repetitions sees the release at the end of the pass and stops it.
    if (!_firstLoop) {
        StopSound();
    }
}

void SoundControllIcon::TrySpawnSound() {
    const float scale = _config ? _config->soundButtonScale : 1.0f;
    std::shared_ptr<Engine::AudioClip> clip = _sound ? _sound->Clip() : nullptr;
    if (!clip) {
        // The category screen never opens a sound without its clip; a release meanwhile can.
        Engine::Log::Error("Sound Controll Icon: the sound has no clip", this);
        return;
    }
    if (!_soundService) {
        Engine::Log::Error("Sound Controll Icon: no sound service", this);
        return;
    }

    // A press during a sound restarts it with a bounce. StopSound resets the ring group to full
    // view and starts fading it out, but ReplayBounce kills that fade straight away, so the rings
    // stay visible. From silence, the control grows and the rings fade in instead.
    if (_audioSource) {
        StopSound();
        ReplayBounce(clip->Length());
    } else {
        Tweens().Kill(Id());
        Engine::Handle<Engine::RectTransform> rect(Rect());
        if (Engine::CanvasGroup* root = _equalizerRoot.Get()) {
            // The ring group starts invisible at double size and settles to full view at normal
            // size within 0.2 seconds.
            root->SetAlpha(0);
            root->GetTransform().SetLocalScale(Uniform(2));
        }
        if (rect) {
            Tweens()
                .To([rect] { return rect ? rect->LocalScale() : Uniform(1); },
                    [rect](Vector3 s) {
                        if (rect) {
                            rect->SetLocalScale(s);
                        }
                    },
                    Uniform(scale), 0.1f)
                .SetTarget(this);
        }
        TweenEqualizer(1.0f, 1.0f, 0.2f);
    }

    if (SoundSpawned.HasSubscribers()) {
        // Listeners run after the old sound has stopped and before the new one starts.
        SoundSpawned.Raise();
    }

    _audioSource = _soundService->PlayClip(clip, true);
    _clipPlayTime = 0;
    // StopSound has already ended the task on a restart; this ends one left behind by a player
    // that vanished without StopSound.
    if (_repetitionTask) {
        StopCoroutine(_repetitionTask);
    }
    _repetitionTask = _audioSource ? StartCoroutine(Repetitions()) : Engine::TaskId{};
}

// Length of one pass in real seconds: a 1.2-second clip at pitch 1.5 lasts 0.8. A pitch of 0 or
// less counts as 1, and without a player or clip the result is 0.
float SoundControllIcon::RepetitionLength() const {
    const Engine::AudioSource* source = _audioSource.Get();
    if (!source || !source->Clip()) {
        return 0;
    }
    const float pitch = source->Pitch() > 0 ? source->Pitch() : 1.0f;
    return source->Clip()->Length() / pitch;
}

Engine::Task SoundControllIcon::Repetitions() {
    // One pass per repetition of the looping player; the player is never restarted here, its
    // pitch is changed while it wraps around on its own.
    for (;;) {
        const float d = RepetitionLength();
        // Restarted on each pass, because a new pitch changes how long the animation has to last.
        SetIconAnim(true, d);
        co_await Engine::Seconds(d);
        // From here on a release stops the sound at once instead of waiting for the pass to end.
        _firstLoop = false;
        Engine::AudioSource* source = _audioSource.Get();
        if (!_isPointerDown || !source) {
            StopSound();
            co_return;
        }
        const float spread = _config ? _config->pitchRandomSize : 0.0f;
        // A spread of 0.1 gives a pitch between 0.9 and 1.1; without a config the pitch stays at
        // 1.
        const float pitch = 1.0f + Engine::Random::Shared().Range(-spread, spread);
        source->SetPitch(pitch);
        // The play time is counted per pass, so it restarts together with the clip.
        _clipPlayTime = 0;
        ReplayBounce(source->Clip() ? source->Clip()->Length() / pitch : 0.0f);
    }
}

void SoundControllIcon::StopSound() {
    // This comes before the check for a player, so the picture settles even if the player has
    // already gone.
    SetIconAnim(false, 0);
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        _audioSource = nullptr;
        return;
    }
    // Stopped here so that this frame's block is already silent; the object goes at the end of
    // the frame.
    source->Stop();
    Engine::Destroy(&source->GetGameObject());
    _audioSource = nullptr;
    if (_repetitionTask) {
        StopCoroutine(_repetitionTask);
        _repetitionTask = {};
    }

    // The kill must come before the closing tweens below: they carry the same id and would be
    // ended with the rest.
    Tweens().Kill(Id());
    Engine::Handle<Engine::CanvasGroup> root = _equalizerRoot;
    if (root) {
        // Starting from full view at normal size, the rings fade out while the group grows to
        // double size.
        root->SetAlpha(1);
        root->GetTransform().SetLocalScale(Uniform(1));
        TweenEqualizer(0.0f, 2.0f, 0.3f);
    }
    Engine::Handle<Engine::RectTransform> rect(Rect());
    if (rect) {
        Tweens()
            .To([rect] { return rect ? rect->LocalScale() : Uniform(1); },
                [rect](Vector3 s) {
                    if (rect) {
                        rect->SetLocalScale(s);
                    }
                },
                Uniform(1), 0.25f)
            .SetEase(Ease::OutBack)
            .SetTarget(this);
    }
}

// Dips the control by 0.1 and brings it back with an overshoot, in at most 0.4 seconds. A 1-second
// pass gives 0.1 seconds down and 0.3 up; a 0.2-second pass gives 0.05 and 0.15, so the bounce
// ends within the pass.
void SoundControllIcon::ReplayBounce(float duration) {
    Tweens().Kill(Id());
    const float scale = _config ? _config->soundButtonScale : 1.0f;
    const float a = std::min(duration, 0.4f);
    Engine::Handle<Engine::RectTransform> rect(Rect());
    if (!rect) {
        return;
    }
    auto get = [rect] { return rect ? rect->LocalScale() : Uniform(1); };
    auto set = [rect](Vector3 s) {
        if (rect) {
            rect->SetLocalScale(s);
        }
    };
    Engine::Handle<SoundControllIcon> self(this);
    Tweens()
        .To(get, set, Uniform(scale - 0.1f), a * 0.25f)
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .OnComplete([self, get, set, scale, a] {
            // The way back is a new tween targeted at this component, so it starts only if the
            // component still exists.
            if (self) {
                Tweens()
                    .To(get, set, Uniform(scale), a * 0.75f)
                    .SetEase(Ease::OutBack)
                    .SetTarget(self.Get());
            }
        });
}

void SoundControllIcon::SetIconAnim(bool active, float duration) {
    // A model plays its own animation; the rocking below is for the flat picture alone.
    if (ModelIcon* icon = _iconInstance.Get()) {
        icon->SetActiveAnim(active, duration);
        return;
    }
    // The flat picture rocks while its sound plays and settles when it stops.
    const std::string id = "SoundControllIcon.Anim." + std::to_string(Id().index) + "." +
                           std::to_string(Id().generation);
    // Ends the previous pass's rocking. The separate id matters: ReplayBounce kills the tweens
    // under Id() right before a new pass and would otherwise take the tilt with them, leaving it
    // wherever it stood.
    Tweens().Kill(id);
    Engine::Handle<Engine::RectTransform> rect(Rect());
    if (!rect) {
        return;
    }
    // The tilt is kept as a number: Euler angles read back from the rotation wrap to 0..360.
    Engine::Handle<SoundControllIcon> self(this);
    auto get = [self] { return self ? self->_tilt : 0.0f; };
    auto set = [self, rect](float z) {
        if (self && rect) {
            self->_tilt = z;
            rect->SetLocalEulerAngles({0, 0, z});
        }
    };
    if (!active || duration <= 0) {
        Tweens().To(get, set, 0.0f, 0.15f).SetId(id);
        return;
    }
    // Whole swings that fit the repetition, ending upright.
    const int swings = std::max(1, static_cast<int>(std::lround(duration / WobblePeriod)));
    const float swing = duration / static_cast<float>(swings);
    Engine::Sequence sequence = Tweens().NewSequence();
    float sign = 1;
    for (int i = 0; i < swings; ++i) {
        const float target = i + 1 == swings ? 0.0f : sign * WobbleDegrees;
        sequence.Append(Tweens().To(get, set, target, swing).SetEase(Ease::InOutSine));
        sign = -sign;
    }
    sequence.SetId(id);
}

void SoundControllIcon::Update() {
    // The camera drew in the last frame; the image reads the picture only when it is drawn.
    if (ModelIcon* icon = _iconInstance.Get()) {
        const auto& texture = icon->CurrentTexture();
        Engine::RawImage* picture = _modelPicture.Get();
        // Comparing the hash hands a picture over once instead of on each frame; a hash of 0 is
        // passed over.
        if (texture && picture && texture->contentHash != 0 &&
            texture->contentHash != _shownPicture) {
            // The pixel pointer shares ownership with the texture, so the texture lives for as
            // long as the image holds its pixels.
            picture->SetSharedPixels({texture, &texture->pixels}, texture->width, texture->height,
                                     Engine::AlphaMode::Premultiplied, texture->contentHash);
            _shownPicture = texture->contentHash;
        }
    }
    if (_audioSource) {
        PulseRings(static_cast<float>(Engine::Time::DeltaTime()));
    }
}

void SoundControllIcon::PulseRings(float deltaTime) {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source || !source->Clip() || !_config) {
        return;
    }
    // Real seconds since the pass began, not clip time, which is why the position below divides by
    // length over pitch.
    _clipPlayTime += deltaTime;
    const Engine::AudioClip& clip = *source->Clip();
    const float length = clip.Length();
    const float pitch = source->Pitch() > 0 ? source->Pitch() : 1.0f;
    const int64_t n = clip.Samples();
    if (n <= 0 || length <= 0) {
        return;
    }

    // A last repetition that ends inside this frame's block is let run out instead of looping
    // on: the task that ends it may wake only in the next frame, after the mix has wrapped.
    if (!_isPointerDown && (length - source->Time()) / pitch <= deltaTime + 1e-4f) {
        source->SetLoop(false);
    }

    // Only the first n floats of the interleaved data are read (D[i]); for a stereo clip that is
    // its first half, which is all the rings need to look alive.
    const double position = static_cast<double>(_clipPlayTime) / (length / pitch);
    const int64_t i =
        std::clamp<int64_t>(static_cast<int64_t>(position * static_cast<double>(n)), 0, n - 1);
    const float v = clip.Data()[static_cast<size_t>(i)];
    // The sample's swing is limited, so the scale asked for stays between 0.75 and 1.25.
    const float f = 1.0f + std::clamp(v, -0.25f, 0.25f);
    // The share of the remaining distance covered in this frame; capped at 1, so a long frame
    // lands on the wanted scale instead of shooting past it.
    const float k = std::clamp(deltaTime * _config->equalizerSensitivity, 0.0f, 1.0f);
    const float target = _config->equalizerTargetSize > 0 ? _config->equalizerTargetSize : 1.0f;
    for (const auto& ring : _equalizerImages) {
        Engine::Image* image = ring.Get();
        if (!image) {
            continue;
        }
        Engine::RectTransform& rect = image->GetRectTransform();
        // A ring pulses in proportion to its growth: a new one hardly moves, a full one follows f
        // entirely. With f = 1.2, a half-grown ring wants 1.1.
        const float t = std::clamp(rect.Size().x / target, 0.0f, 1.0f);
        const float want = 1.0f + (f - 1.0f) * t;
        const Vector3 s = rect.LocalScale();
        rect.SetLocalScale(s + (Uniform(want) - s) * k);
    }
}

// Spawns rings whether or not a sound plays; the alpha of the group they hang on decides if they
// are seen. A press can therefore fade in rings that are already at different sizes.
Engine::Task SoundControllIcon::Rings() {
    for (;;) {
        Engine::CanvasGroup* root = _equalizerRoot.Get();
        if (!root || !_config) {
            co_return;
        }
        const SoundControllConfig& config = *_config.Get();
        Engine::GameObject* object =
            Engine::GameObject::Create("Equalizer Ring", &root->GetGameObject());
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetAnchoredPosition({0, 0});
        auto* image = object->AddComponent<Engine::Image>();
        image->SetSpriteKey(config.equalizerSprite.key);
        image->SetColor(config.equalizerColors.Evaluate(0));
        // The rings lie over the control and must not take its touches.
        image->SetRaycastTarget(false);
        // The oldest ring is drawn on top of the younger ones, which grow out from under it.
        object->SetAsFirstSibling();

        Engine::Handle<Engine::RectTransform> ringRect(rect);
        Engine::Handle<Engine::Image> ringImage(image);
        Engine::Handle<SoundControllIcon> self(this);
        const float size = config.equalizerTargetSize;
        // The growth is targeted at the group, not at this component, so Kill(Id()) on a press or
        // release leaves the rings growing. OnDestroy ends them through the group's id.
        Tweens()
            .To([ringRect] { return ringRect ? ringRect->SizeDelta() : Vector2{}; },
                [ringRect](Vector2 v) {
                    if (ringRect) {
                        ringRect->SetSizeDelta(v);
                    }
                },
                Vector2{size, size}, config.equalizerLifetime)
            .SetEase(Ease::Linear)
            .SetTarget(root)
            .OnComplete([self, ringImage] {
                if (self) {
                    // A full-grown ring leaves the list and so stops pulsing; its object goes a
                    // quarter of a second later.
                    std::erase(self->_equalizerImages, ringImage);
                }
                if (Engine::Image* ring = ringImage.Get()) {
                    Engine::Destroy(&ring->GetGameObject(), 0.25);
                }
            });
        // The gradient is copied into the tween, which can then run without reaching back to the
        // config.
        Engine::Gradient colors = config.equalizerColors;
        Tweens()
            .FromTo(
                [ringImage, colors](float t) {
                    if (ringImage) {
                        ringImage->SetColor(colors.Evaluate(t));
                    }
                },
                0.0f, 1.0f, config.equalizerLifetime)
            .SetTarget(root);
        _equalizerImages.push_back(ringImage);

        // The lower bound keeps an authored delay of 0 from spawning rings without a pause.
        co_await Engine::Seconds(std::max(config.equalizerSpawnDelay, 0.02f));
    }
}

// The player and the model instance sit on objects of their own, so they are destroyed here
// explicitly. The kills then cover the three tween ids in use: this component's, the ring group's
// and the tilt's.
void SoundControllIcon::OnDestroy() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        Engine::Destroy(&source->GetGameObject());
    }
    _audioSource = nullptr;
    if (ModelIcon* icon = _iconInstance.Get()) {
        Engine::Destroy(&icon->GetGameObject());
    }
    Tweens().Kill(Id());
    if (_equalizerRoot) {
        Tweens().Kill(_equalizerRoot.Id());
    }
    Tweens().Kill("SoundControllIcon.Anim." + std::to_string(Id().index) + "." +
                  std::to_string(Id().generation));
}

// Moves the ring group from its present alpha and scale to the given ones, so callers set the
// starting values first. If the group has gone, the getters return the target values and the
// setters do nothing.
void SoundControllIcon::TweenEqualizer(float alpha, float scale, float seconds) {
    Engine::Handle<Engine::CanvasGroup> root = _equalizerRoot;
    Tweens()
        .To([root, alpha] { return root ? root->Alpha() : alpha; },
            [root](float a) {
                if (root) {
                    root->SetAlpha(a);
                }
            },
            alpha, seconds)
        .SetTarget(this);
    Tweens()
        .To([root, scale] { return root ? root->GetTransform().LocalScale() : Uniform(scale); },
            [root](Vector3 s) {
                if (root) {
                    root->GetTransform().SetLocalScale(s);
                }
            },
            Uniform(scale), seconds)
        .SetTarget(this);
}

}  // namespace Gigglewick
