#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace Engine {
class GameObject;
}

namespace Platform::Sim {

/// What the simulated SDKs draw: canvases built from templates under `templates/sdk/`, kept
/// across scene loads and sorted above the app's own, so the user taps them in the window and
/// scenarios tap their buttons by name. Also the one place that delivers the SDKs' callbacks:
/// on the main thread, in a later frame than the call.
class SimOverlay {
public:
    /// A copy of the template at the top of the persistent scene; null (logged) when it fails.
    static Engine::GameObject* Open(const std::string& templateKey);
    /// Destroys the overlay at the end of this frame; a gone handle is ignored.
    static void Close(const Engine::Handle<Engine::GameObject>& overlay);
    /// Runs `onClick` when the named descendant's Button is clicked.
    static void OnClick(Engine::GameObject* overlay, const std::string& path,
                        std::function<void()> onClick);
    static void SetText(Engine::GameObject* overlay, const std::string& path,
                        const std::string& text);
    static void SetActive(Engine::GameObject* overlay, const std::string& path, bool active);

    /// Runs `fn` in a later frame, after at least `realSeconds` of real time, as long as the
    /// object that `alive` watches still exists. Dropped (logged) without a runtime.
    static void Later(double realSeconds, std::weak_ptr<void> alive, std::function<void()> fn);
    /// Starts a frame task owned by the runtime (overlays' countdowns).
    static void Spawn(Engine::Task task);
};

}  // namespace Platform::Sim
