#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"

namespace Engine {

/// One slot of a `TweenManager`: a tween, a wait or a sequence. Internal to the tween library.
struct TweenNode {
    /// A place on a sequence's timeline: a tween (by slot and generation) or a callback.
    struct Item {
        double start = 0;
        uint32_t child = 0;
        uint32_t generation = 0;
        std::function<void()> callback;
        bool fired = false;
    };

    uint32_t index = 0;
    uint32_t generation = 1;
    bool used = false;
    bool killed = false;
    bool isSequence = false;
    uint32_t parent = 0;  // slot of the sequence holding this tween, 0 at the top level

    std::unique_ptr<TweenProperty> property;  // empty for waits and sequences
    float delay = 0;
    float duration = 0;  // one round; for a sequence the end of its timeline
    int loops = 1;       // -1 forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::Default;
    bool unscaled = false;
    ObjectId target;  // index 0: none
    std::string id;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    double position = 0;  // seconds played, delay included
    int loop = 0;         // the round being played
    bool started = false;
    bool completed = false;

    std::vector<Item> items;  // sorted by start; equal starts in the order added
    double lastAppendStart = 0;
    double sequenceTime = 0;  // where the sequence stands on its timeline

    bool HasTarget() const { return target.index != 0; }
    bool Endless() const { return loops < 0; }
    double Total() const {
        if (Endless()) {
            return std::numeric_limits<double>::infinity();
        }
        return static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
};

}  // namespace Engine
