#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace Engine {

class TweenManager;
class Object;

/// How a looping tween starts its next round: from the beginning again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// A handle to a tween (or a sequence) of a `TweenManager`. Setters chain and return the handle:
///   Tweens().To(get, set, 1.0f, 0.3f).SetEase(Ease::OutBack).SetTarget(obj->Id()).OnComplete(f);
/// The handle is generation-checked: once the tween has ended or was killed, every setter does
/// nothing and `IsActive()` is false, even after the slot was reused by a newer tween.
/// Set things up in the frame the tween was made; a tween plays from the next tween update.
/// NOTE: A handle must not outlive its manager (the runtime's manager lives for the whole run).
class Tween {
public:
    Tween() = default;

    /// The curve; `Easing::Default` (OutQuad) when never set. Sequences ignore it.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before playing; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    /// Rounds to play: 1 plays once, -1 forever. With Yoyo every other round plays backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Advance by real time (unscaled) instead of game time, so a paused game does not stop it.
    Tween& SetUnscaled(bool unscaled = true);
    /// The end value given is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Jump to the given value now and tween back to the current one (call it last).
    Tween& From();
    /// The object the tween animates. Once that object is gone the tween dies quietly: no
    /// setter, no OnComplete. `TweenManager::Kill(target)` kills all tweens of one target.
    Tween& SetTarget(ObjectId target);
    Tween& SetTarget(const Object* target);
    /// A string id shared by the tweens that `TweenManager::Kill(id)` kills together.
    Tween& SetId(std::string id);
    /// Runs once when the last round ends; not when the tween is killed (unless completing).
    Tween& OnComplete(std::function<void()> callback);
    /// Runs after each step that moved the value.
    Tween& OnUpdate(std::function<void()> callback);

    /// Stops the tween; with `complete` it first jumps to the end and runs OnComplete
    /// (endless loops just stop).
    void Kill(bool complete = false);
    /// Jumps to the end, runs OnComplete and ends. Endless loops are left alone.
    void Complete();

    /// True until the tween ends or is killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Seconds played, delay included; 0 for an ended tween.
    float Elapsed() const;
    /// Seconds of one round, without the delay.
    float Duration() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
