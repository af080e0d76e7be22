#pragma once

#include <functional>
#include <string>

#include "engine/tween/Tween.h"

namespace Engine {

/// A tween made of tweens on one timeline. `Append` puts a tween after everything so far,
/// `Join` alongside the last appended one, `Insert` at a given time; intervals and callbacks
/// take their place on the same timeline. The sequence owns what it holds: those tweens play
/// on the sequence's clock (its scaled or unscaled time), are killed with it and cannot be
/// controlled on their own (except killing one, which only skips it). A tween whose target
/// is gone is skipped quietly while the rest of the sequence plays on.
/// Callbacks run when playing passes them forwards, also in every Restart round; the
/// backward rounds of a Yoyo sequence run none.
/// Build a sequence before it starts playing; later additions are refused with an error.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The setters of Tween, returning the sequence so that building can go on.
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetUnscaled(bool unscaled = true) { return Chain(Tween::SetUnscaled(unscaled)); }
    Sequence& SetTarget(ObjectId target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetTarget(const Object* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    Sequence& OnComplete(std::function<void()> f) { return Chain(Tween::OnComplete(std::move(f))); }
    Sequence& OnUpdate(std::function<void()> f) { return Chain(Tween::OnUpdate(std::move(f))); }

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : Tween(manager, index, generation) {}
    Sequence& Chain(Tween&) { return *this; }
    // A negative `at` means the end of the timeline so far.
    Sequence& Add(float at, Tween tween, bool join);
    Sequence& AddCallback(float at, std::function<void()> callback);
};

}  // namespace Engine
