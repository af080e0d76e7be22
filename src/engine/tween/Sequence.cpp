/*
 * Turns the builder calls of a sequence into items on its timeline. Appends and joins pass -1
 * while inserts pass a time held at 0 or above, so the sign alone tells Attach whether it must
 * work out the start itself. Calls through an ended sequence handle do nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

Sequence& Sequence::Add(float at, Tween tween, bool join) {
    TweenNode* node = _manager ? _manager->Find(_index, _generation) : nullptr;
    // An index means something only within its own manager, so a tween of another manager is
    // ignored.
    if (node && tween._manager == _manager) {
        _manager->Attach(*node, at, join, tween._index, tween._generation, nullptr);
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Add(-1, tween, false);
}

Sequence& Sequence::Join(Tween tween) {
    return Add(-1, tween, true);
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    return Add(atSeconds > 0 ? atSeconds : 0, tween, false);
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenNode* node = _manager ? _manager->Find(_index, _generation) : nullptr;
    // An interval adds no item; it only lengthens the duration, which is where the next Append
    // starts.
    if (node && !node->started && seconds > 0) {
        node->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return AddCallback(-1, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    return AddCallback(atSeconds > 0 ? atSeconds : 0, std::move(callback));
}

Sequence& Sequence::AddCallback(float at, std::function<void()> callback) {
    TweenNode* node = _manager ? _manager->Find(_index, _generation) : nullptr;
    if (node && callback) {
        _manager->Attach(*node, at, false, 0, 0, std::move(callback));
    }
    return *this;
}

}  // namespace Engine
