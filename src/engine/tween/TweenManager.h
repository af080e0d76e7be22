#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/PunchProperty.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeProperty.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueProperty.h"

namespace Engine {

struct TweenNode;

/// Owns and advances every tween of a runtime. The runtime calls `Update` once per frame in
/// its tween phase; game code reaches the runtime's manager through `Tweens()`.
///
/// Timing: a tween takes its first step in the first `Update` that begins after it was made,
/// by that frame's whole delta, and reads its start value then (after its delay). So a tween
/// made in a component's `Update` moves in the same frame, and one made inside a tween
/// callback during an `Update` starts in the next one. Killing or making tweens from inside
/// OnUpdate and OnComplete is safe; a killed tween is never stepped again, and its callbacks are
/// released only after the update. Main thread only.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager `Tweens()` returns: the first one made, until it is destroyed or replaced.
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    /// Advances scaled tweens by `deltaTime` and unscaled ones by `unscaledDeltaTime` seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// Tweens from the value the getter reads when the tween starts to `end`.
    template <class Getter, class Setter,
              class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
        static_assert(TweenValue<T>, "tweens take float, Vector2, Vector3, Color, Quaternion");
        static_assert(std::invocable<Setter&, T>, "the setter must take the getter's type");
        return Add(std::make_unique<ValueProperty<T>>(std::move(getter), std::move(setter), end),
                   duration);
    }
    /// Tweens from `start` to `end`; no getter needed.
    template <class T, class Setter>
    Tween FromTo(Setter setter, T start, std::type_identity_t<T> end, float duration) {
        static_assert(TweenValue<T>, "tweens take float, Vector2, Vector3, Color, Quaternion");
        static_assert(std::invocable<Setter&, T>, "the setter must take the start's type");
        return Add(std::make_unique<ValueProperty<T>>(std::move(setter), start, end), duration);
    }
    /// A tween that only takes time: a hold that a target or id can cancel, a delayed call.
    Tween Wait(float duration);
    /// An empty sequence to fill with `Append`, `Join`, `Insert`...
    Sequence NewSequence();

    /// Kicks the value by `punch` and lets it swing back to rest: `vibrato` swings per second,
    /// `elasticity` 0..1 how far the swings past the rest value go. Ease Linear.
    template <class Getter, class Setter,
              class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    Tween Punch(Getter getter, Setter setter, std::type_identity_t<T> punch, float duration,
                float vibrato = 10, float elasticity = 1) {
        static_assert(TweenVector<T>, "punches take float, Vector2, Vector3");
        return Add(std::make_unique<PunchProperty<T>>(std::move(getter), std::move(setter), punch,
                                                      Count(vibrato, duration), elasticity),
                   duration, Ease::Linear);
    }
    /// Shakes the value around its rest value by up to `strength` (per axis), `vibrato` shakes
    /// per second, fading out; `randomness` in degrees. Ease Linear. Seeded by `SetSeed`.
    template <class Getter, class Setter,
              class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    Tween Shake(Getter getter, Setter setter, std::type_identity_t<T> strength, float duration,
                float vibrato = 10, float randomness = 90) {
        static_assert(TweenVector<T>, "shakes take float, Vector2, Vector3");
        return Add(
            std::make_unique<ShakeProperty<T>>(std::move(getter), std::move(setter), strength,
                                               Count(vibrato, duration), randomness, _random),
            duration, Ease::Linear);
    }

    /// Kill the tweens of a target or id (and tweens held by sequences that carry it); the
    /// killed ones run no OnComplete unless `complete` is set. Returns how many were killed.
    int Kill(ObjectId target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    void KillAll(bool complete = false);
    /// Jumps the tweens of a target or id to their end, running OnComplete; returns how many.
    int Complete(ObjectId target);
    int Complete(std::string_view id);
    /// True while a tween of the target or id is playing or waiting out its delay.
    bool IsTweening(ObjectId target) const;
    bool IsTweening(std::string_view id) const;

    /// Tweens alive at the top level (sequences count once).
    size_t ActiveCount() const;
    /// Seeds the source that shakes draw from (a fresh manager uses a fixed seed).
    void SetSeed(uint32_t seed) { _random.seed(seed); }

private:
    friend class Tween;
    friend class Sequence;

    Tween Add(std::unique_ptr<TweenProperty> property, float duration, Ease ease = Easing::Default);
    static int Count(float perSecond, float duration) {
        return static_cast<int>(std::lround(std::max(0.0f, perSecond * duration)));
    }

    // Marks a stretch in which callbacks may run; slots killed meanwhile are freed when the
    // outermost one ends, so nothing a running callback belongs to is destroyed under it.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
        ~Busy() {
            if (--_manager._busy == 0) {
                _manager.Collect();
            }
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& _manager;
    };

    // Internals, in TweenManager.cpp.
    TweenNode* Find(uint32_t index, uint32_t generation) const;
    TweenNode* Node(uint32_t index) const;
    uint32_t NewNode();
    void Step(TweenNode& node, double position);
    void SequenceGoto(TweenNode& sequence, double time);
    void SequenceRewind(TweenNode& sequence);
    void KillNode(TweenNode& node, bool complete);
    bool CompleteNode(TweenNode& node);
    bool Attach(TweenNode& sequence, float at, bool join, uint32_t child, uint32_t generation,
                std::function<void()> callback);
    template <class Match>
    int KillWhere(Match match, bool complete);
    void Collect();

    std::vector<std::unique_ptr<TweenNode>> _nodes;  // slot 0 stays empty
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingFree;  // killed during an update, freed after it
    std::vector<uint32_t> _active;       // top-level tweens in the order they were made
    int _busy = 0;
    bool _updating = false;
    std::mt19937 _random{0x7e3e7e3eu};
};

/// The runtime's tween manager (see `TweenManager::Current`).
TweenManager& Tweens();

}  // namespace Engine
