/*
 * Answers a permission query by comparing one string, and turns a request into a deferred
 * callback: the query picks the granted or the denied function, and a task runs it one frame
 * later. Without a runtime to carry the task, neither function is called.
 */
#include "platform/system/SystemPermissions.h"

#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"

namespace Platform::System {
namespace {
// The step is taken by value so the suspended coroutine owns it; a reference would dangle once the
// requesting call has returned.
Engine::Task NextFrameThen(std::function<void()> step) {
    co_await Engine::NextFrame();
    step();
}
}  // namespace

bool SystemPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
    return permission == IPermissions::Microphone;
}

void SystemPermissions::RequestUserPermission(const std::string& permission,
                                              std::function<void()> onGranted,
                                              std::function<void()> onDenied) {
    auto callback =
        HasUserAuthorizedPermission(permission) ? std::move(onGranted) : std::move(onDenied);
    if (callback) {
        // Answered in a later frame, as any platform callback is.
        if (Engine::Runtime::Exists()) {
            Engine::Runtime::Current().Spawn(NextFrameThen(std::move(callback)));
        }
    }
}

}  // namespace Platform::System
