/*
 * Drives the frame loop and keeps the lists it works from: registered components, pending starts,
 * delayed and end-of-frame destroys, and hooks. Work that arises in the middle of a frame is
 * mostly queued: a new component waits for the start pass, a destroy for the end of the frame, and
 * a scene change until after the destroys. Component callbacks can alter these lists while they
 * are being walked, so the loops use indexes or swapped-out batches, and removed components leave
 * null slots until compaction.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>

#include "engine/core/AssetLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
Runtime* g_runtime = nullptr;
}

namespace {
int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : _origin(SteadyNanos()) {}

int64_t SteadyClock::FrameStartNanos() {
    return SteadyNanos() - _origin;
}

// The global pointer is set before the members are built, so Current() already works while they
// are constructed.
Runtime::Runtime(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
    g_runtime = this;
    Time::Reset();
    _assets = std::make_unique<AssetLoader>();
    _persistentOwner = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    _persistent = _persistentOwner.get();
    _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    _active = _scenes.back().get();
}

Runtime::~Runtime() {
    // Objects are destroyed while the asset loader and the global pointer still exist, so their
    // teardown code can use both.
    Shutdown();
    _assets.reset();
    // A runtime created later may have taken over the pointer; in that case it is left alone.
    if (g_runtime == this) {
        g_runtime = nullptr;
    }
}

Runtime& Runtime::Current() {
    return *g_runtime;
}
bool Runtime::Exists() {
    return g_runtime != nullptr;
}

int Runtime::AddHook(Phase phase, std::function<void()> hook) {
    int id = _nextHook++;
    _hooks.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunHooks(Phase phase) {
    for (size_t i = 0; i < _hooks.size(); ++i) {
        if (_hooks[i].phase == phase) {
            // The function is copied because a hook may add or remove hooks, which can move or
            // destroy the stored one while it runs.
            auto fn = _hooks[i].fn;
            fn();
        }
    }
}

void Runtime::RegisterBehaviour(Component* c) {
    // Transforms have no frame callbacks; every object has one, so leaving them out halves the
    // update lists of a UI-heavy scene.
    if (!dynamic_cast<Transform*>(c)) {
        // The slot is the component's index in the list, which lets it be unregistered without a
        // search.
        c->_behaviourSlot = static_cast<int>(_behaviours.size());
        _behaviours.push_back(c);
    }
    // A component that was disabled before its first Start comes through here again when
    // re-registered, and is queued once more.
    if (!c->_started) {
        _pendingStart.emplace_back(c);
    }
}

void Runtime::UnregisterBehaviour(Component* c) {
    if (c->_behaviourSlot >= 0) {
        // The slot is nulled rather than erased, because Step may be walking the list by index and
        // later entries must not shift.
        _behaviours[static_cast<size_t>(c->_behaviourSlot)] = nullptr;
        c->_behaviourSlot = -1;
        _behavioursDirty = true;
    }
}

// Closes the gaps and renumbers the slots: [A, null, B] becomes [A, B] and B's slot goes from 2 to
// 1. It must not run inside the update loops, which rely on stable indexes.
void Runtime::CompactBehaviours() {
    if (!_behavioursDirty) {
        return;
    }
    std::erase(_behaviours, nullptr);
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        _behaviours[i]->_behaviourSlot = static_cast<int>(i);
    }
    _behavioursDirty = false;
}

void Runtime::RunStarts() {
    // Starts may enable further components; those start in this pass too.
    while (!_pendingStart.empty()) {
        std::vector<Handle<Component>> batch;
        // Swapping empties the queue first, so a Start that registers components appends to the
        // queue and not to the batch being walked.
        batch.swap(_pendingStart);
        for (auto& handle : batch) {
            Component* c = handle.Get();
            // Skips components that were destroyed, queued twice or are not enabled at this point.
            if (c && !c->_started && c->_enabledCalled) {
                c->_started = true;
                c->Start();
            }
        }
    }
}

void Runtime::Step() {
    Time::Advance(_clock->FrameStartNanos());
    RunHooks(Phase::Input);
    _assets->Pump();
    RunStarts();
    // The count is fixed up front, so components registered during Update are not visited in this
    // loop.
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started) {
            c->Update();
        }
    }
    _tasks.RunFrameTasks();
    RunHooks(Phase::Tween);
    const size_t lateCount = _behaviours.size();
    for (size_t i = 0; i < lateCount; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started) {
            c->LateUpdate();
        }
    }
    CompactBehaviours();
    RunHooks(Phase::Render);
    RunHooks(Phase::Audio);
    _tasks.RunEndOfFrame();
    RunDestroys();
    if (_pendingScene >= 0) {
        // The request is cleared before loading, so a LoadScene call made while the new scene is
        // built is kept for the next frame.
        int index = std::exchange(_pendingScene, -1);
        LoadSceneImmediate(index);
    }
}

void Runtime::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Step();
    }
}

void Runtime::ScheduleDestroy(Object* target, double delaySeconds) {
    if (delaySeconds > 0) {
        // With a delay of 0.5 at time 2.0, the target falls due at 2.5. It is not flagged as
        // pending here, unlike an immediate destroy.
        _delayed.push_back(DelayedDestroy{Time::TimeSinceStart() + delaySeconds, target->Id()});
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        object->_destroyPending = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        component->_destroyPending = true;
    }
    // Ids are queued instead of pointers, so a target that is already gone, or was queued twice,
    // resolves to null and is skipped.
    _endOfFrame.push_back(target->Id());
}

void Runtime::RunDestroys() {
    const double now = Time::TimeSinceStart();
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (it->at <= now + 1e-6) {  // float-authored delays must not cost a frame
            _endOfFrame.push_back(it->id);
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy handlers may destroy more; they go in this same pass.
    while (!_endOfFrame.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(_endOfFrame);
        for (ObjectId id : batch) {
            if (Object* target = Object::Resolve(id)) {
                DestroyImmediate(target);
            }
        }
    }
    CompactBehaviours();
}

std::vector<Scene*> Runtime::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& scene : _scenes) {
        out.push_back(scene.get());
    }
    out.push_back(_persistent);
    return out;
}

// Only records the request; a second call in the same frame replaces the first.
void Runtime::LoadScene(int buildIndex) {
    _pendingScene = buildIndex;
}

bool Runtime::LoadSceneImmediate(int buildIndex) {
    // A bad index is refused before anything is torn down, so the current scene stays.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build list");
        return false;
    }
    const std::string& key = _buildList[static_cast<size_t>(buildIndex)];
    // The old scene's objects go first, so that singletons of the new scene find no rivals.
    for (auto& scene : _scenes) {
        while (!scene->_roots.empty()) {
            Lifecycle::DestroyObject(*scene->_roots.back());
        }
    }
    _scenes.clear();
    _scenes.push_back(std::make_unique<Scene>(key, buildIndex));
    _active = _scenes.back().get();
    // On failure the old scene is already gone, and the new one stays active with whatever was
    // built.
    if (!Prefab::LoadSceneContent(key, *_active)) {
        Log::Error("Scene " + key + " could not be loaded");
        return false;
    }
    return true;
}

GameObject* Runtime::FindObject(const std::string& name, bool includeInactive) {
    GameObject* found = nullptr;
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            root->ForEachInTree(
                [&](GameObject& node) {
                    // The walk is not cut short from inside the callback, so `found` is tested to
                    // keep the first match in tree order.
                    if (!found && node.Name() == name &&
                        (includeInactive || node.ActiveInHierarchy())) {
                        found = &node;
                    }
                },
                includeInactive);
            if (found) {
                return found;
            }
        }
    }
    return nullptr;
}

// Every loaded scene hears about the quit before anything is destroyed. Persistent objects are
// destroyed last, so handlers in the other scenes can still reach them.
void Runtime::Shutdown() {
    for (Scene* scene : LoadedScenes()) {
        for (size_t r = 0; r < scene->_roots.size(); ++r) {
            scene->_roots[r]->ForEachInTree([](GameObject& node) {
                for (size_t i = 0; i < node.Components().size(); ++i) {
                    node.Components()[i]->OnApplicationQuit();
                }
            });
        }
    }
    for (auto& scene : _scenes) {
        while (!scene->_roots.empty()) {
            Lifecycle::DestroyObject(*scene->_roots.back());
        }
    }
    while (!_persistent->_roots.empty()) {
        Lifecycle::DestroyObject(*_persistent->_roots.back());
    }
    // Cleared only after the objects are gone, since their teardown may still add entries.
    _delayed.clear();
    _endOfFrame.clear();
    _pendingStart.clear();
    _behaviours.clear();
    _tasks.Clear();
}

}  // namespace Engine
