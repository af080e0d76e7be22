#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace Engine::TweenTest {

/// A bare object to use as a tween target.
class Thing : public Object {
public:
    const std::string& Name() const override { return _name; }

private:
    std::string _name = "Thing";
};

/// Steps the manager in equal frames of game and real time.
inline void Advance(TweenManager& tweens, float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        tweens.Update(seconds / frames, seconds / frames);
    }
}

}  // namespace Engine::TweenTest
