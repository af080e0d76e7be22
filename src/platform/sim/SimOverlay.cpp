/*
 * Builds, edits and closes the simulated SDKs' overlays and defers their callbacks through the
 * engine's runtime. Open returns a raw pointer, null on failure, and the editing helpers accept
 * that null; Close takes a handle instead, so it can be called after the overlay has gone. Later
 * and Spawn hand tasks to the runtime and do nothing lasting when there is none.
 */
#include "platform/sim/SimOverlay.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace Platform::Sim {

Engine::GameObject* SimOverlay::Open(const std::string& templateKey) {
    if (!Engine::Runtime::Exists()) {
        return nullptr;
    }
    Engine::GameObject* overlay = Engine::Prefab::Instantiate(templateKey, nullptr);
    if (!overlay) {
        Engine::Log::Error("Simulated SDK: cannot build " + templateKey);
        return nullptr;
    }
    Engine::DontDestroyOnLoad(overlay);
    return overlay;
}

void SimOverlay::Close(const Engine::Handle<Engine::GameObject>& overlay) {
    if (Engine::GameObject* o = overlay.Get()) {
        Engine::Destroy(o);
    }
}

void SimOverlay::OnClick(Engine::GameObject* overlay, const std::string& path,
                         std::function<void()> onClick) {
    Engine::GameObject* target = overlay ? overlay->Find(path) : nullptr;
    auto* button = target ? target->GetComponent<Engine::Button>() : nullptr;
    // A null overlay, an unknown path and an object without a Button all end here, and onClick is
    // then discarded.
    if (!button) {
        Engine::Log::Error("Simulated SDK: no button " + path + " on " +
                           (overlay ? overlay->Name() : std::string("(none)")));
        return;
    }
    button->onClick.Add(button, std::move(onClick));
}

void SimOverlay::SetText(Engine::GameObject* overlay, const std::string& path,
                         const std::string& text) {
    Engine::GameObject* target = overlay ? overlay->Find(path) : nullptr;
    if (auto* label = target ? target->GetComponent<Engine::TextLabel>() : nullptr) {
        label->SetText(text);
    }
}

void SimOverlay::SetActive(Engine::GameObject* overlay, const std::string& path, bool active) {
    if (Engine::GameObject* target = overlay ? overlay->Find(path) : nullptr) {
        target->SetActive(active);
    }
}

namespace {
// The frame wait comes first even for a zero delay, so fn never runs inside the call that
// scheduled it. The owner may die during the waits, so `alive` is tested after them; fn can then
// hold a raw pointer to an owner whose token expires with it. Parameters are taken by value
// because the coroutine outlives its caller.
Engine::Task Deliver(double realSeconds, std::weak_ptr<void> alive, std::function<void()> fn) {
    co_await Engine::NextFrame();
    if (realSeconds > 0) {
        co_await Engine::RealSeconds(realSeconds);
    }
    if (!alive.expired()) {
        fn();
    }
}
}  // namespace

void SimOverlay::Later(double realSeconds, std::weak_ptr<void> alive, std::function<void()> fn) {
    if (!Engine::Runtime::Exists()) {
        Engine::Log::Error("Simulated SDK: a callback was dropped (no runtime)");
        return;
    }
    Engine::Runtime::Current().Spawn(Deliver(realSeconds, std::move(alive), std::move(fn)));
}

void SimOverlay::Spawn(Engine::Task task) {
    if (Engine::Runtime::Exists()) {
        Engine::Runtime::Current().Spawn(std::move(task));
    }
}

}  // namespace Platform::Sim
