/*
 * Keeps tweens in numbered slots and moves them along their timelines. Update hands each top-level
 * tween a new position; Step turns that into a round and a place within it, then applies the
 * property or sends a sequence to its children, which go through Step again. Killing only marks a
 * node and queues its slot. Collect later resets queued slots and raises their generation, so old
 * handles stop matching.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenNode.h"

namespace Engine {
namespace {

TweenManager* gCurrent = nullptr;

// Frame deltas are floats; without this a tween of 0.1 s at 60 frames per second would need a
// seventh frame because six sixtieths sum to a hair under 0.1.
constexpr double kEndSnap = 1e-5;

double NonNegative(float seconds) {
    return seconds > 0 ? static_cast<double>(seconds) : 0.0;
}

// Runs a callback that may replace or kill its own tween: the function object stays alive
// until it returns, and a replacement set from inside wins.
void Invoke(std::function<void()>& slot) {
    if (!slot) {
        return;
    }
    std::function<void()> running = std::move(slot);
    slot = nullptr;
    running();
    if (!slot) {
        slot = std::move(running);
    }
}

}  // namespace

TweenManager::TweenManager() {
    // Slot 0 is a placeholder: index 0 stands for no parent, no child and an empty handle, and
    // Find rejects it.
    _nodes.push_back(std::make_unique<TweenNode>());
    if (!gCurrent) {
        gCurrent = this;
    }
}

TweenManager::~TweenManager() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    ++_busy;  // callbacks destroyed now must not start a collection
    _nodes.clear();
}

TweenManager* TweenManager::Current() {
    return gCurrent;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    gCurrent = manager;
}

TweenManager& Tweens() {
    if (TweenManager* current = TweenManager::Current()) {
        return *current;
    }
    // Never updated: tweens made here do not play, but the caller does not crash either.
    static TweenManager* orphan = [] {
        Log::Error("Tweens: no tween manager is running; these tweens will not play");
        // The constructor claims the empty current place, so it is put back to null here; a
        // manager made later can then still claim it.
        TweenManager* previous = TweenManager::Current();
        auto* made = new TweenManager();
        TweenManager::SetCurrent(previous);
        return made;
    }();
    return *orphan;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (_updating) {
        Log::Error("Tweens: Update called from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    Busy busy(*this);
    const double scaled = NonNegative(deltaTime);
    const double unscaled = NonNegative(unscaledDeltaTime);
    // Tweens made by callbacks land behind `count` and wait for the next update.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& node = *_nodes[_active[i]];
        // Children of a sequence can still be listed here until a collection drops them; their
        // sequence steps them instead.
        if (!node.used || node.killed || node.parent != 0) {
            continue;
        }
        if (node.HasTarget() && !Object::IsAlive(node.target)) {
            KillNode(node, false);
            continue;
        }
        const double total = node.Total();
        double next = node.position + (node.unscaled ? unscaled : scaled);
        if (next > total - kEndSnap) {
            next = total;
        }
        Step(node, next);
        if (node.completed && !node.killed) {
            KillNode(node, false);
        }
    }
    _updating = false;
}

Tween TweenManager::Add(std::unique_ptr<TweenProperty> property, float duration, Ease ease) {
    // Written as a negation so that NaN is caught too.
    if (!(duration >= 0)) {
        Log::Warning("Tween: duration " + std::to_string(duration) + " is not valid; using 0");
        duration = 0;
    }
    uint32_t index = NewNode();
    TweenNode& node = *_nodes[index];
    node.property = std::move(property);
    node.duration = duration;
    node.ease = ease;
    _active.push_back(index);
    return Tween(this, index, node.generation);
}

Tween TweenManager::Wait(float duration) {
    return Add(nullptr, duration);
}

Sequence TweenManager::NewSequence() {
    Tween tween = Add(nullptr, 0);
    Node(tween._index)->isSequence = true;
    return Sequence(this, tween._index, tween._generation);
}

uint32_t TweenManager::NewNode() {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_nodes.size());
        _nodes.push_back(std::make_unique<TweenNode>());
    }
    TweenNode& node = *_nodes[index];
    node.index = index;
    node.used = true;
    return index;
}

TweenNode* TweenManager::Node(uint32_t index) const {
    return index < _nodes.size() ? _nodes[index].get() : nullptr;
}

TweenNode* TweenManager::Find(uint32_t index, uint32_t generation) const {
    TweenNode* node = index != 0 ? Node(index) : nullptr;
    // A killed node counts as gone at once, although its slot waits for Collect, so handles and
    // sequence items stop reaching it right away.
    if (!node || !node->used || node->killed || node->generation != generation) {
        return nullptr;
    }
    return node;
}

// Moves a node to an absolute position, delay included, rather than by a delta. Update,
// CompleteNode and a parent sequence can therefore share it, and a sequence can move its children
// backwards.
void TweenManager::Step(TweenNode& node, double position) {
    if (!node.started) {
        if (position < node.delay) {
            node.position = position;
            return;
        }
        node.started = true;
        if (node.isSequence) {
            // Tweens may have been given loops or delays after they were added.
            for (const TweenNode::Item& item : node.items) {
                if (const TweenNode* child = Find(item.child, item.generation)) {
                    node.duration =
                        std::max(node.duration, static_cast<float>(item.start + child->Total()));
                }
            }
        }
        if (node.property) {
            node.property->Capture();
        }
    }

    // With a delay of 0.2, a duration of 0.5 and 3 loops, position 1.3 gives play 1.1: two full
    // rounds, so loop 2 (counted from 0) and local 0.1.
    const double play = std::max(0.0, position - node.delay);
    int loop = 0;
    double local = 0;
    if (node.duration <= 0) {
        loop = node.Endless() ? 0 : std::max(0, node.loops - 1);
    } else {
        double rounds = std::min(std::floor(play / node.duration), 1e9);
        loop = static_cast<int>(rounds);
        local = play - rounds * node.duration;
        // Exactly at the end the division counts one round too many: play 1.5 over 0.5 gives 3,
        // which becomes loop 2 with local at the full 0.5. The value so rests at the end of the
        // last round, not at the start of another.
        if (!node.Endless() && loop >= node.loops) {
            loop = node.loops - 1;
            local = node.duration;
        }
    }
    auto backwards = [&](int round) { return node.loopType == LoopType::Yoyo && round % 2 == 1; };

    if (node.isSequence) {
        // Play out every round passed over, so its callbacks run and Restart rewinds.
        while (node.loop < loop && !node.killed) {
            // Under Restart, a jump from round 0 to round 2 goes to the end and rewinds twice
            // before landing in round 2. A backwards round ends at 0 instead.
            SequenceGoto(node, backwards(node.loop) ? 0.0 : node.duration);
            ++node.loop;
            if (node.loopType == LoopType::Restart && !node.killed) {
                SequenceRewind(node);
            }
        }
        if (node.killed) {
            return;
        }
        node.loop = loop;
        SequenceGoto(node, backwards(loop) ? node.duration - local : local);
        if (node.killed) {
            return;
        }
    } else {
        node.loop = loop;
        if (node.property) {
            // A zero duration cannot be divided by; it counts as fully played and skips the Yoyo
            // flip, so it lands on the curve's end.
            float t = node.duration > 0 ? static_cast<float>(local / node.duration) : 1.0f;
            if (node.duration > 0 && backwards(loop)) {
                t = 1 - t;
            }
            node.property->Apply(Easing::Evaluate(node.ease, t));
        }
    }
    node.position = position;

    Invoke(node.onUpdate);
    if (node.killed) {
        return;
    }
    if (!node.Endless() && position >= node.Total()) {
        if (!node.completed) {
            // Set before the callback runs, so that completing the tween again from inside
            // onComplete does not step it and run the callback twice.
            node.completed = true;
            Invoke(node.onComplete);
        }
    } else {
        // A looping sequence moves its children back from their end; clearing the flag lets their
        // onComplete run again in the next round.
        node.completed = false;
    }
}

void TweenManager::SequenceGoto(TweenNode& sequence, double time) {
    const bool forward = time >= sequence.sequenceTime;
    sequence.sequenceTime = time;
    // Forwards in timeline order, backwards in reverse, so that of several tweens on one
    // value the latest on the timeline has the last word going forwards, the earliest going
    // back.
    const size_t count = sequence.items.size();
    for (size_t k = 0; k < count && !sequence.killed; ++k) {
        TweenNode::Item& item = sequence.items[forward ? k : count - 1 - k];
        if (item.child == 0) {
            if (forward && !item.fired && time >= item.start) {
                item.fired = true;
                Invoke(item.callback);
            } else if (!forward && item.fired && (time < item.start || time <= 0)) {
                // Back at the very start counts as before a callback at 0, so the next
                // forward pass runs it again.
                item.fired = false;
            }
            continue;
        }
        TweenNode* child = Find(item.child, item.generation);
        if (!child) {
            continue;
        }
        if (child->HasTarget() && !Object::IsAlive(child->target)) {
            KillNode(*child, false);
            continue;
        }
        const double local = time - item.start;
        // A child not reached yet is left alone, so its start value is captured only when its turn
        // comes; a started one is still brought back to 0 below.
        if (local < 0 && !child->started) {
            continue;
        }
        const double clamped = std::clamp(local, 0.0, child->Total());
        // A child already in place is skipped, so a finished tween does not keep writing its value
        // and running onUpdate while later ones play.
        if (child->started && clamped == child->position) {
            continue;
        }
        Step(*child, clamped);
    }
}

void TweenManager::SequenceRewind(TweenNode& sequence) {
    SequenceGoto(sequence, 0);
    // Going from 0 to 0 counts as forwards and clears no flags, as happens in a sequence of zero
    // length, so they are all cleared here.
    for (TweenNode::Item& item : sequence.items) {
        item.fired = false;
    }
}

bool TweenManager::CompleteNode(TweenNode& node) {
    if (node.Endless() || node.killed) {
        return false;
    }
    if (node.HasTarget() && !Object::IsAlive(node.target)) {
        return false;
    }
    if (!node.completed) {
        Step(node, node.Total());
    }
    return true;
}

void TweenManager::KillNode(TweenNode& node, bool complete) {
    if (node.killed) {
        return;
    }
    if (complete) {
        CompleteNode(node);
        // onComplete may have killed this node already. Returning keeps its slot from being queued
        // twice, which would later hand one slot to two tweens.
        if (node.killed) {
            return;
        }
    }
    node.killed = true;
    _pendingFree.push_back(node.index);
    for (const TweenNode::Item& item : node.items) {
        if (TweenNode* child = Find(item.child, item.generation)) {
            KillNode(*child, false);
        }
    }
}

bool TweenManager::Attach(TweenNode& sequence, float at, bool join, uint32_t child,
                          uint32_t generation, std::function<void()> callback) {
    if (sequence.started) {
        Log::Error("Tween: a sequence cannot change once it has started playing");
        return false;
    }
    // Appending 1 s, joining 2 s and appending again gives starts of 0, 0 and 2, because the join
    // stretched the duration to 2.
    double start = at >= 0 ? at : (join ? sequence.lastAppendStart : sequence.duration);
    TweenNode::Item item{start, 0, 0, std::move(callback), false};
    if (!item.callback) {
        TweenNode* node = Find(child, generation);
        if (!node) {
            return false;  // a tween that already ended adds nothing
        }
        bool cycle = false;
        // Walks up from the sequence through its parents, so that neither the sequence itself nor
        // one that holds it can become its child.
        for (const TweenNode* up = &sequence; up; up = up->parent ? Node(up->parent) : nullptr) {
            cycle = cycle || up == node;
        }
        if (cycle || node->parent != 0 || node->started) {
            Log::Error("Tween: only a fresh tween of no other sequence can join a sequence");
            return false;
        }
        if (node->Endless()) {
            Log::Warning("Tween: an endless tween plays once inside a sequence");
            node->loops = 1;
        }
        node->parent = sequence.index;
        item.child = child;
        item.generation = generation;
        sequence.duration = std::max(sequence.duration, static_cast<float>(start + node->Total()));
        // A join leaves this mark alone, so several joins in a row share one start; callbacks do
        // not move it either.
        if (!join) {
            sequence.lastAppendStart = start;
        }
    } else {
        sequence.duration = std::max(sequence.duration, static_cast<float>(start));
    }
    // Keeps the items sorted by start, with equal starts in the order they were added;
    // SequenceGoto walks them in this order.
    auto after = std::upper_bound(
        sequence.items.begin(), sequence.items.end(), start,
        [](double value, const TweenNode::Item& other) { return value < other.start; });
    sequence.items.insert(after, std::move(item));
    return true;
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    Busy busy(*this);
    int killed = 0;
    const size_t count = _nodes.size();
    for (size_t i = 1; i < count; ++i) {
        TweenNode& node = *_nodes[i];
        if (node.used && !node.killed && match(node)) {
            KillNode(node, complete && node.parent == 0);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::Kill(ObjectId target, bool complete) {
    if (target.index == 0) {
        return 0;
    }
    return KillWhere([&](const TweenNode& node) { return node.target == target; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    if (id.empty()) {
        return 0;
    }
    return KillWhere([&](const TweenNode& node) { return node.id == id; }, complete);
}

void TweenManager::KillAll(bool complete) {
    KillWhere([](const TweenNode& node) { return node.parent == 0; }, complete);
}

int TweenManager::Complete(ObjectId target) {
    if (target.index == 0) {
        return 0;
    }
    return KillWhere(
        [&](TweenNode& node) {
            // CompleteNode comes last because it is more than a test: it jumps the node to its end
            // and runs callbacks. KillWhere then kills the node without completing it again.
            return node.parent == 0 && node.target == target && CompleteNode(node);
        },
        false);
}

int TweenManager::Complete(std::string_view id) {
    if (id.empty()) {
        return 0;
    }
    return KillWhere(
        [&](TweenNode& node) { return node.parent == 0 && node.id == id && CompleteNode(node); },
        false);
}

bool TweenManager::IsTweening(ObjectId target) const {
    return target.index != 0 &&
           std::any_of(_nodes.begin() + 1, _nodes.end(), [&](const auto& node) {
               return node->used && !node->killed && !node->completed && node->target == target;
           });
}

bool TweenManager::IsTweening(std::string_view id) const {
    return !id.empty() && std::any_of(_nodes.begin() + 1, _nodes.end(), [&](const auto& node) {
        return node->used && !node->killed && !node->completed && node->id == id;
    });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_nodes.begin() + 1, _nodes.end(), [](const auto& n) {
        return n->used && !n->killed && n->parent == 0;
    }));
}

void TweenManager::Collect() {
    ++_busy;  // destroying a callback may run code that kills tweens
    // Done before any slot is freed: if a reused slot's old index were still listed, the new tween
    // would be stepped twice per update.
    std::erase_if(_active, [&](uint32_t index) {
        const TweenNode& node = *_nodes[index];
        return !node.used || node.killed || node.parent != 0;
    });
    // Resetting a node destroys its callbacks, and what they captured may kill more tweens on the
    // way out; those land in the emptied list and are taken by the next pass.
    while (!_pendingFree.empty()) {
        std::vector<uint32_t> pending = std::move(_pendingFree);
        _pendingFree.clear();
        for (uint32_t index : pending) {
            TweenNode& node = *_nodes[index];
            uint32_t generation = node.generation + 1;
            node = TweenNode{};
            // Zero is skipped when the counter wraps, as a default handle carries generation 0.
            node.generation = generation == 0 ? 1 : generation;
            _free.push_back(index);
        }
    }
    --_busy;
}

}  // namespace Engine
