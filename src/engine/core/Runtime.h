#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TaskScheduler.h"

namespace Engine {

class Component;
class AssetLoader;

/// Where the runtime gets real time from: the wall clock in a window, a virtual clock that
/// steps fixed frames headless.
class Clock {
public:
    virtual ~Clock() = default;
    /// Called once at the start of every frame; returns the real time of that frame in
    /// nanoseconds since the clock started.
    virtual int64_t FrameStartNanos() = 0;
};

/// Headless clock: frame N (counting from 1) starts at exactly N / fps seconds, so after N
/// frames exactly N / fps seconds have passed.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(int fps) : _fps(fps > 0 ? fps : 60) {}
    int64_t FrameStartNanos() override { return ++_frame * 1'000'000'000LL / _fps; }
    int Fps() const { return _fps; }

private:
    int _fps;
    int64_t _frame = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    int64_t FrameStartNanos() override;

private:
    int64_t _origin;
};

/// The engine's frame loop and the owner of the world: scenes, frame tasks, deferred
/// destruction and the phase hooks that backends and services plug into. One frame runs, in
/// this order (docs/frame.md): Input hooks, asset completions, Start of new components, Update,
/// frame tasks, Tween hooks, LateUpdate, Render hooks, Audio hooks, end-of-frame tasks,
/// deferred destroys, scene loads.
class Runtime {
public:
    enum class Phase { Input, Tween, Render, Audio };

    explicit Runtime(std::unique_ptr<Clock> clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    void Step();
    void StepFrames(int count);

    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);

    TaskScheduler& Tasks() { return _tasks; }
    /// Starts a task that belongs to the runtime and outlives whoever started it.
    TaskId Spawn(Task task) { return _tasks.Start(std::move(task)); }
    AssetLoader& Assets() { return *_assets; }

    // Scenes
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    std::vector<Scene*> LoadedScenes();
    /// Build list: scene keys by build index.
    void SetBuildList(std::vector<std::string> sceneKeys) { _buildList = std::move(sceneKeys); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    /// Replaces the active scene at the end of this frame (persistent objects stay).
    void LoadScene(int buildIndex);
    /// Loads now; used at start-up, before the first frame.
    bool LoadSceneImmediate(int buildIndex);
    int ActiveSceneIndex() const { return _active->BuildIndex(); }

    GameObject* FindObject(const std::string& name, bool includeInactive = false);
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false);
    template <class T>
    T* FindComponent(bool includeInactive = false);

    /// Calls OnApplicationQuit on every component, then destroys all scenes.
    void Shutdown();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Internal bookkeeping used by GameObject and Component.
    void RegisterBehaviour(Component* c);
    void UnregisterBehaviour(Component* c);
    void ScheduleDestroy(Object* target, double delaySeconds);
    int constructionDepth = 0;

private:
    void RunHooks(Phase phase);
    void RunStarts();
    void RunDestroys();
    void CompactBehaviours();

    std::unique_ptr<Clock> _clock;
    TaskScheduler _tasks;
    std::unique_ptr<AssetLoader> _assets;
    std::unique_ptr<Scene> _persistentOwner;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _persistent = nullptr;
    std::vector<std::string> _buildList;
    int _pendingScene = -1;

    std::vector<Component*> _behaviours;
    std::vector<Handle<Component>> _pendingStart;
    bool _behavioursDirty = false;
    struct DelayedDestroy {
        double at;
        ObjectId id;
    };
    std::vector<DelayedDestroy> _delayed;
    std::vector<ObjectId> _endOfFrame;
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks;
    int _nextHook = 1;
    bool _quitRequested = false;
};

template <class T>
std::vector<T*> Runtime::FindComponents(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <class T>
T* Runtime::FindComponent(bool includeInactive) {
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
