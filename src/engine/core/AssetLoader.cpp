/*
 * Turns requests by key into jobs for one worker thread and hands the decoded assets back from
 * Pump. A request first joins an entry in _entries, which counts references and holds waiters, and
 * a job is queued only when that key is neither cached nor loading. The worker touches just the
 * members under _mutex (_jobs, _results, _busy, _stop), so _entries and _ready need no lock as
 * long as requests, Release and Pump stay on one thread. Each waiter carries the frame of its
 * request, and Pump calls it only in a later frame.
 */
#include "engine/core/AssetLoader.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

std::map<std::string, AssetLoader::Decoder>& Decoders() {
    static std::map<std::string, AssetLoader::Decoder> decoders;
    return decoders;
}
std::mutex& DecoderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<void> DecodeJson(const std::filesystem::path& file, const std::string& key,
                                 std::string& error) {
    std::string readError;
    // The text is read by key, which resolves the key again, so the resolved path goes unused.
    auto text = Content::ReadText(key, &readError);
    (void)file;
    if (!text) {
        error = readError;
        return nullptr;
    }
    auto asset = std::make_shared<JsonAsset>();
    asset->key = key;
    // With exceptions switched off, a syntax error yields a discarded value instead of throwing on
    // the worker thread.
    asset->data = nlohmann::json::parse(*text, nullptr, false);
    if (asset->data.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return asset;
}

std::shared_ptr<void> DecodeTemplate(const std::filesystem::path&, const std::string& key,
                                     std::string& error) {
    auto asset = Prefab::Parse(key, error);
    // A shared_ptr<void> cannot hold a pointer to const, so the const is cast away for the common
    // decoder signature.
    return asset ? std::const_pointer_cast<TemplateAsset>(asset) : nullptr;
}

}  // namespace

AssetLoader::AssetLoader() {
    RegisterDecoder(JsonAsset::AssetType(), DecodeJson);
    RegisterDecoder(TemplateAsset::AssetType(), DecodeTemplate);
    // The thread starts last, when the built-in decoders are registered and every member it uses
    // exists.
    _worker = std::thread([this] { WorkerLoop(); });
}

AssetLoader::~AssetLoader() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. Jobs still queued are dropped; a decode already running finishes before join
        // returns.
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
}

void AssetLoader::RegisterDecoder(const std::string& type, Decoder decoder) {
    std::lock_guard lock(DecoderMutex());
    Decoders()[type] = std::move(decoder);
}

void AssetLoader::LoadRaw(const std::string& type, const std::string& key, Callback done) {
    const long long frame = Time::FrameCount();
    Entry& entry = _entries[key];
    if (entry.asset || entry.loading) {
        // A type mismatch takes no reference, so the caller gets null and has nothing to release.
        if (!entry.type.empty() && entry.type != type) {
            Log::Error("Asset \"" + key + "\" is loaded as " + entry.type + ", not as " + type);
            _ready.push_back(
                {key, Waiter{[done](std::shared_ptr<void>) { done(nullptr); }, frame}});
            return;
        }
        ++entry.refs;
        if (entry.asset) {
            // The closure holds its own pointer, so the asset survives until delivery even if its
            // last reference is released first.
            std::shared_ptr<void> asset = entry.asset;
            _ready.push_back(
                {key, Waiter{[done, asset](std::shared_ptr<void>) { done(asset); }, frame}});
        } else {
            // Requests for a key already loading share that one decode.
            entry.waiters.push_back(Waiter{std::move(done), frame});
        }
        return;
    }
    entry.type = type;
    entry.refs = 1;
    entry.loading = true;
    entry.waiters.push_back(Waiter{std::move(done), frame});
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(Job{key, type, frame});
    }
    _wake.notify_one();
}

void AssetLoader::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_stop) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Raised under the same lock that takes the job, so a job between queue and result is
            // still counted by InFlight and by the deterministic wait in Pump.
            ++_busy;
        }
        Result result{job.key, nullptr, {}};
        // The decoder is copied out so that decoding runs without holding the registry lock.
        Decoder decoder;
        {
            std::lock_guard lock(DecoderMutex());
            auto it = Decoders().find(job.type);
            if (it != Decoders().end()) {
                decoder = it->second;
            }
        }
        if (!decoder) {
            result.error = "no decoder for assets of type " + job.type;
        } else if (auto file = Content::Resolve(job.key, &result.error)) {
            result.asset = decoder(*file, job.key, result.error);
            if (!result.asset && result.error.empty()) {
                result.error = "decoding failed";
            }
        }
        {
            std::lock_guard lock(_mutex);
            // Storing the result and lowering _busy in one locked step means that whoever sees no
            // work left also finds the result.
            _results.push_back(std::move(result));
            --_busy;
        }
        _done.notify_all();
    }
}

void AssetLoader::Pump() {
    const long long frame = Time::FrameCount();
    std::vector<Result> results;
    {
        std::unique_lock lock(_mutex);
        if (_deterministic) {
            // Wait for all queued work: what earlier frames asked for is delivered now, what
            // this frame's input asked for is kept for the next frame.
            _done.wait(lock, [this] { return _jobs.empty() && _busy == 0; });
        }
        results.swap(_results);
    }
    // Callbacks are collected first and run at the end, because they may call Load or Release and
    // change _entries and _ready during the loops.
    std::vector<std::pair<Waiter, std::shared_ptr<void>>> calls;
    for (Result& r : results) {
        auto it = _entries.find(r.key);
        if (it == _entries.end()) {
            continue;
        }
        Entry& entry = it->second;
        entry.loading = false;
        if (!r.asset) {
            Log::Error("Asset \"" + r.key + "\" failed to load: " + r.error);
        }
        for (Waiter& w : entry.waiters) {
            // A request made in frame 7 whose result is already here in frame 7's Pump moves to
            // _ready, and frame 8 delivers it since 7 < 8.
            if (w.frame < frame) {
                calls.emplace_back(std::move(w), r.asset);
            } else {
                // Asked for in this very frame (by input, say): it waits for the next one.
                std::shared_ptr<void> asset = r.asset;
                _ready.push_back({r.key, Waiter{[cb = std::move(w.callback),
                                                 asset](std::shared_ptr<void>) { cb(asset); },
                                                w.frame}});
            }
        }
        entry.waiters.clear();
        // A failed load drops its entry, so its waiters hold no references and a later request
        // tries again.
        if (r.asset && entry.refs > 0) {
            entry.asset = r.asset;
        } else {
            // Failed, or every holder released it while it was loading.
            _entries.erase(it);
        }
    }
    std::vector<std::pair<std::string, Waiter>> ready;
    for (auto it = _ready.begin(); it != _ready.end();) {
        if (it->second.frame < frame) {
            ready.push_back(std::move(*it));
            it = _ready.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [waiter, asset] : calls) {
        waiter.callback(asset);
    }
    for (auto& [key, waiter] : ready) {
        // The null argument is ignored: each callback in _ready already wraps the value it
        // delivers.
        waiter.callback(nullptr);
    }
}

void AssetLoader::Release(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end() || it->second.refs <= 0) {
        Log::Warning("Released asset \"" + key + "\" that is not loaded");
        return;
    }
    // An entry still loading stays even at zero references, since its waiters are owed an answer;
    // Pump removes it when the result arrives.
    if (--it->second.refs == 0 && !it->second.loading) {
        _entries.erase(it);
    }
}

int AssetLoader::RefCount(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? 0 : it->second.refs;
}

size_t AssetLoader::InFlight() const {
    std::lock_guard lock(_mutex);
    return _jobs.size() + _busy + _results.size();
}

void AssetLoader::InstantiateAsync(const std::string& key, GameObject* parent,
                                   std::function<void(GameObject*)> done) {
    Handle<GameObject> holder(parent);
    // Tells a request without a parent, which builds a root, from one whose parent has died since,
    // which builds nothing.
    bool hadParent = parent != nullptr;
    Load<TemplateAsset>(key, [this, key, holder, hadParent,
                              done = std::move(done)](std::shared_ptr<TemplateAsset> asset) {
        GameObject* copy = nullptr;
        if (asset && (!hadParent || holder)) {
            copy = Prefab::Instantiate(*asset, holder.Get());
        }
        if (asset) {
            // The load's reference is needed only while copying. A failed load took none, hence
            // the check.
            Release(key);
        }
        done(copy);
    });
}

}  // namespace Engine
