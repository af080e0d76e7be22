/*
 * Blends one value between two ends and passes each result to a setter. Capture settles the start
 * and turns a relative end into an absolute one, so it has to run before Apply, which only
 * interpolates.
 */
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenProperty.h"

namespace Engine {

/// A value tweened between a start (read at capture, or given) and an end.
template <TweenValue T>
class ValueProperty final : public TweenProperty {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueProperty(Getter getter, Setter setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}
    ValueProperty(Setter setter, T start, T end)
        : _setter(std::move(setter)), _start(start), _end(end), _hasStart(true) {}

    void Capture() override {
        if (!_hasStart && _getter) {
            _start = _getter();
        }
        // Clearing the flag stops a second Capture from adding the start again: start 3 and offset
        // 2 give end 5 once, not 8 later.
        if (_relative) {
            _end = TweenMath::Add(_start, _end);
            _relative = false;
        }
    }
    void Apply(float easedT) override {
        if (_setter) {
            _setter(TweenMath::Lerp(_start, _end, easedT));
        }
    }
    bool MakeFrom() override {
        if (!_getter) {
            return false;
        }
        T current = _getter();
        // With a current value of 5 and an end of 2, a relative tween runs from 7 to 5 and a plain
        // one from 2 to 5.
        _start = _relative ? TweenMath::Add(current, _end) : _end;
        _end = current;
        // Keeps Capture from replacing this start with a fresh reading.
        _hasStart = true;
        _relative = false;
        if (_setter) {
            _setter(_start);
        }
        return true;
    }
    bool MakeRelative() override {
        _relative = true;
        return true;
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end{};
    bool _hasStart = false;
    bool _relative = false;
};

}  // namespace Engine
