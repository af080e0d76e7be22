#pragma once

#include "engine/tween/TweenManager.h"

namespace Engine {

class Runtime;

/// Owns the tween manager of a runtime and advances it in the runtime's tween phase, for as
/// long as it lives. Destroy it before the runtime.
class TweenDriver {
public:
    explicit TweenDriver(Runtime& runtime);
    ~TweenDriver();
    TweenDriver(const TweenDriver&) = delete;
    TweenDriver& operator=(const TweenDriver&) = delete;

    TweenManager& Manager() { return _manager; }

private:
    Runtime& _runtime;
    TweenManager _manager;
    int _hook;
};

}  // namespace Engine
