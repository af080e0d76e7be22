/*
 * Makes its own manager the one Tweens() returns and feeds it scaled and unscaled frame times from
 * a runtime hook. Destruction removes the hook and gives up the current place only if still held.
 */
#include "engine/tween/TweenDriver.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

TweenDriver::TweenDriver(Runtime& runtime) : _runtime(runtime) {
    TweenManager::SetCurrent(&_manager);
    _hook = runtime.AddHook(Runtime::Phase::Tween, [this] {
        _manager.Update(static_cast<float>(Time::DeltaTime()),
                        static_cast<float>(Time::UnscaledDeltaTime()));
    });
}

TweenDriver::~TweenDriver() {
    _runtime.RemoveHook(_hook);
    if (TweenManager::Current() == &_manager) {
        TweenManager::SetCurrent(nullptr);
    }
}

}  // namespace Engine
