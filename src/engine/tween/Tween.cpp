/*
 * Looks up the node behind a handle on each call and works on it in place. Setters store values
 * that TweenManager reads while stepping, or adjust the property, whereas Kill and Complete act at
 * once through the manager. On an ended tween the queries give false or 0.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

// Every setter on an ended tween quietly does nothing, as the handle promises.
#define GW_TWEEN_NODE_OR_RETURN(value)                                          \
    TweenNode* node = _manager ? _manager->Find(_index, _generation) : nullptr; \
    if (!node) {                                                                \
        return value;                                                           \
    }

Tween& Tween::SetEase(Ease ease) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    // Step subtracts the delay from the position on each step, so a change in mid-play shifts the
    // playing point. NaN fails the comparison and becomes 0.
    node->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    // Attach cuts a tween that is already endless to one round; this covers one made endless after
    // it joined.
    if (loops < 0 && node->parent != 0) {
        Log::Warning("Tween: an endless tween plays once inside a sequence");
        loops = 1;
    }
    // Any negative count is stored as -1, so -5 loops forever, and 0 plays once.
    node->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    node->loopType = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    if (relative && !node->started && node->property) {
        node->property->MakeRelative();
    }
    return *this;
}

Tween& Tween::From() {
    GW_TWEEN_NODE_OR_RETURN(*this);
    if (node->started || !node->property || !node->property->MakeFrom()) {
        Log::Warning("Tween: From needs a fresh tween made with a getter");
    }
    return *this;
}

Tween& Tween::SetTarget(ObjectId target) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->target = target;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    return SetTarget(target ? target->Id() : ObjectId{});
}

Tween& Tween::SetId(std::string id) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->id = std::move(id);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    GW_TWEEN_NODE_OR_RETURN(*this);
    node->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    GW_TWEEN_NODE_OR_RETURN();
    TweenManager::Busy busy(*_manager);
    // Inside a sequence the wish to complete is dropped: the child is just killed and the sequence
    // passes over it.
    _manager->KillNode(*node, complete && node->parent == 0);
}

void Tween::Complete() {
    GW_TWEEN_NODE_OR_RETURN();
    if (node->parent != 0) {
        return;  // the sequence holding it decides
    }
    TweenManager::Busy busy(*_manager);
    // CompleteNode refuses endless tweens and those whose target is gone, so they are not killed
    // here. If a callback already killed the node, KillNode returns at once.
    if (_manager->CompleteNode(*node)) {
        _manager->KillNode(*node, false);
    }
}

bool Tween::IsActive() const {
    return _manager && _manager->Find(_index, _generation);
}

float Tween::Elapsed() const {
    GW_TWEEN_NODE_OR_RETURN(0.0f);
    return static_cast<float>(node->position);
}

float Tween::Duration() const {
    GW_TWEEN_NODE_OR_RETURN(0.0f);
    return node->duration;
}

#undef GW_TWEEN_NODE_OR_RETURN

}  // namespace Engine
