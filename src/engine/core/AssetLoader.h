#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;

/// Loads assets by key. Decoding runs on a worker thread; completions run on the main thread
/// in a later frame (never inside the call that started the load, even for a cached asset).
/// Each successful load holds one reference; Release gives one back and the asset leaves the
/// cache with the last one. Asset classes name their decoder with `static const char*
/// AssetType()`; decoders are registered per type name by the module that owns the type.
class AssetLoader {
public:
    /// Runs on the worker thread. Returns the asset, or null with `error` set.
    using Decoder = std::function<std::shared_ptr<void>(
        const std::filesystem::path& file, const std::string& key, std::string& error)>;

    AssetLoader();
    ~AssetLoader();

    static void RegisterDecoder(const std::string& type, Decoder decoder);

    template <class T>
    void Load(const std::string& key, std::function<void(std::shared_ptr<T>)> done) {
        LoadRaw(T::AssetType(), key, [done = std::move(done)](std::shared_ptr<void> asset) {
            done(std::static_pointer_cast<T>(asset));
        });
    }
    void Release(const std::string& key);
    int RefCount(const std::string& key) const;

    /// Loads the template with this key and builds a copy under `parent` (null: a root of the
    /// active scene); `done` receives the copy or null. A parent that died meanwhile gets none.
    void InstantiateAsync(const std::string& key, GameObject* parent,
                          std::function<void(GameObject*)> done);

    /// Headless runs wait here for the work of earlier frames, so that a load always completes
    /// in the very next frame and runs are reproducible.
    void SetDeterministic(bool deterministic) { _deterministic = deterministic; }
    /// Called by the runtime at the start of each frame.
    void Pump();
    size_t InFlight() const;

private:
    using Callback = std::function<void(std::shared_ptr<void>)>;
    struct Waiter {
        Callback callback;
        long long frame;
    };
    struct Entry {
        std::string type;
        std::shared_ptr<void> asset;
        int refs = 0;
        bool loading = false;
        std::vector<Waiter> waiters;
    };
    struct Job {
        std::string key;
        std::string type;
        long long frame;
    };
    struct Result {
        std::string key;
        std::shared_ptr<void> asset;
        std::string error;
    };

    void LoadRaw(const std::string& type, const std::string& key, Callback done);
    void WorkerLoop();

    std::map<std::string, Entry> _entries;
    std::vector<std::pair<std::string, Waiter>> _ready;  // cached hits and failures to deliver
    bool _deterministic = false;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<Job> _jobs;
    std::vector<Result> _results;
    size_t _busy = 0;
    bool _stop = false;
    std::thread _worker;
};

/// A JSON file as an asset.
struct JsonAsset {
    static const char* AssetType() { return "Json"; }
    std::string key;
    nlohmann::json data;
};

}  // namespace Engine
