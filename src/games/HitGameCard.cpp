/*
 * Runs a card whose icon rises, waits and sinks, and judges taps by whether the icon is fully up.
 * Build comes first, then Show starts a coroutine that drives ShowAnimation and HideAnimation.
 * Both move the icon by its anchors and keep _shown up to date, which OnButtonClicked reads to
 * choose between a hit and a miss. Icon moves and button effects have separate tween ids, so one
 * kind can be cancelled without the other.
 */
#include "games/HitGameCard.h"

#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Gigglewick {

using ProjectConstants::SoundType;
using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(HitGameCard)

void HitGameCard::Reflect(Engine::FieldVisitor& v) {
    GameCard3D::Reflect(v);
    v.Inject("_soundService", &HitGameCard::_soundService);
}

HitGameCard* HitGameCard::Build(std::shared_ptr<SoundsHolder::SoundCategory> soundCategory,
                                Callback onCompleted, Callback onClicked) {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    // The sibling index keeps the ids of cards under one parent apart: the card at index 3 gets
    // "3HitGameCard_show", and killing that leaves its neighbours moving.
    const std::string index = std::to_string(GetGameObject().SiblingIndex());
    _tweenIdShow = index + "HitGameCard_show";
    _tweenIdButton = index + "HitGameCard_button";
    Init(std::move(soundCategory));
    _onCompleted = std::move(onCompleted);
    _onClicked = std::move(onClicked);
    // A zero duration puts the icon below its frame at once, so the card starts hidden.
    HideAnimation(0);
    return this;
}

void HitGameCard::Show(float duration, float hideDelay) {
    StartCoroutine(ShowTask(duration, hideDelay));
}

Engine::Task HitGameCard::ShowTask(float duration, float hideDelay) {
    ShowAnimation(duration);
    // Counted from the start of the rise: with a duration of 0.3 and a hideDelay of 1 the wait is
    // 1.3 s, which leaves the icon up for about 1 s.
    co_await Engine::Seconds(static_cast<double>(duration) + hideDelay);
    HideAnimation(duration);
}

void HitGameCard::TweenIcon(Engine::Vector2 min, Engine::Vector2 max, float duration,
                            Engine::Ease ease, bool markShown) {
    // The previous move goes first, even for an instant placement, or two tweens would pull the
    // same anchors in different directions.
    Engine::Tweens().Kill(_tweenIdShow);
    Engine::RawImage* image = icon.Get();
    if (!image) {
        return;
    }
    Engine::RectTransform* rect = &image->GetRectTransform();
    if (duration <= 0) {
        rect->SetAnchors(min, max);
        return;
    }
    // Aimed at the icon's own transform, so a tween never outlives what it moves.
    Engine::Tweens()
        .To([rect] { return rect->AnchorMin(); },
            [rect](Engine::Vector2 a) { rect->SetAnchorMin(a); }, min, duration)
        .SetEase(ease)
        .SetId(_tweenIdShow)
        .SetTarget(rect);
    auto upper = Engine::Tweens()
                     .To([rect] { return rect->AnchorMax(); },
                         [rect](Engine::Vector2 a) { rect->SetAnchorMax(a); }, max, duration)
                     .SetEase(ease)
                     .SetId(_tweenIdShow)
                     .SetTarget(rect);
    // Only the upper anchor's tween reports the end. Both run for the same duration, so one report
    // is enough.
    if (markShown) {
        Engine::Handle<HitGameCard> self(this);
        upper.OnComplete([self] {
            if (self) {
                self->_shown = true;
            }
        });
    }
}

void HitGameCard::ShowAnimation(float duration) {
    TweenIcon({0, 0}, {1, 1}, duration, Engine::Ease::OutBack, true);
    // TweenIcon returns early for a zero duration and never reaches its completion callback, so
    // the flag is set here.
    if (duration <= 0) {
        _shown = true;
    }
    PlaySound();
}

void HitGameCard::HideAnimation(float duration) {
    // Cleared before the icon starts to sink, so a tap on the way down counts as a miss. The
    // anchors then go from (0, 0)-(1, 1) to (0, -1)-(1, 0), one full frame height lower.
    _shown = false;
    TweenIcon({0, -1}, {1, 0}, duration, Engine::Ease::InBack, false);
    StopSound();
}

void HitGameCard::TweenScale(float to, float duration, Engine::Ease ease,
                             std::function<void()> done) {
    Engine::Transform* t = &GetTransform();
    auto tween =
        Engine::Tweens()
            .To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                Engine::Vector3{to, to, to}, duration)
            .SetEase(ease)
            .SetId(_tweenIdButton)
            // The object, not the card: the flashes kill the card's own tweens.
            .SetTarget(&GetGameObject());
    if (done) {
        tween.OnComplete(std::move(done));
    }
}

void HitGameCard::OnButtonClicked() {
    if (_completed) {
        return;
    }
    Engine::Tweens().Kill(_tweenIdButton);
    if (auto* sounds = _soundService.Get()) {
        sounds->PlayRandomFromSoundPack(SoundType::Hit, false);
    }
    // Taken before the callback, which may destroy the card; nothing of the card is touched
    // afterwards until the handle has been checked.
    Engine::Handle<HitGameCard> self(this);
    if (_onClicked) {
        _onClicked(this);
    }
    if (!self) {
        return;
    }
    if (_shown) {
        // Set before the callback, so the receiver already sees the card as completed and further
        // taps return at the top.
        _completed = true;
        if (_onCompleted) {
            _onCompleted(this);
        }
        // Ends the pending ShowTask, which would otherwise sink the icon while the card is fading
        // out.
        StopAllCoroutines();
        // A hit grows the card to 1.2 in 0.1 s, then fades the whole group to zero alpha in 0.2 s.
        TweenScale(1.2f, 0.1f, Engine::Easing::Default, [self] {
            Engine::CanvasGroup* group = self ? self->_canvasGroup.Get() : nullptr;
            if (!group) {
                return;
            }
            Engine::Tweens()
                .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                    0.0f, 0.2f)
                .SetId(self->_tweenIdButton)
                .SetTarget(group);
        });
        StopSound();
        SuccessAnimation();
        return;
    }
    // A miss shrinks the card to 0.8 in 0.1 s and springs it back to 1 in 0.2 s. _completed stays
    // false, so the card can still be hit later.
    TweenScale(0.8f, 0.1f, Engine::Easing::Default, [self] {
        if (self) {
            self->TweenScale(1.0f, 0.2f, Engine::Ease::OutBack, nullptr);
        }
    });
    FailAnimation();
}

void HitGameCard::OnDisable() {
    ReleaseCategory();
}

}  // namespace Gigglewick
