#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/AnalyticsEventLog.h"
#include "platform/Device.h"
#include "platform/FirebaseSdk.h"

namespace Platform::Sim {

class SimDevice;

/// The analytics SDK of the simulated phone, also used on the desktop (which has no such
/// service). Events go to `analytics.jsonl` in the data folder. Remote values come from the
/// answer file `config/RemoteConfigAnswer.json` of the content; how a fetch ends is the
/// device's `remoteconfig.fetch`. Device keys:
///   analytics.dependencies  available · unavailable · missing · disabled · updating · ...
///   remoteconfig.fetch      success · throttled · error · pending · cancel
///   messaging.message       SENDER (a message arrives now)
/// NOTE: a worker-thread continuation runs on its own thread, but the frame waits for it, so
/// headless runs stay deterministic and the log is never written while the main thread reads it.
class SimFirebase final : public IFirebaseSdk {
public:
    /// `sim` (may be null: the desktop) receives the device keys and the profile's values.
    SimFirebase(IDevice& device, SimDevice* sim);

    void CheckAndFixDependencies(ContinueOn where,
                                 std::function<void(DependencyStatus)> then) override;
    std::string DefaultApp() const override;
    void LogEvent(const std::string& name, const nlohmann::json& parameters) override;

    void SetDefaults(std::vector<std::pair<std::string, nlohmann::json>> defaults,
                     std::function<void(TaskOutcome)> then) override;
    void Fetch(std::chrono::seconds cacheLifetime, std::function<void(TaskOutcome)> then) override;
    void Activate(std::function<void(TaskOutcome, bool)> then) override;
    ConfigInfo Info() const override { return _info; }
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    enum class FetchAnswer { Success, Throttled, Error, Pending, Cancel };
    void SetDependencies(DependencyStatus status) { _dependencies = status; }
    void SetFetchAnswer(FetchAnswer answer) { _fetchAnswer = answer; }
    /// A message from `from` arrives (main thread).
    void DeliverMessage(const std::string& from);
    static constexpr const char* kAnswerFile = "config/RemoteConfigAnswer.json";
    static constexpr const char* kToken = "sim-messaging-token-0001";
    const std::filesystem::path& EventsPath() const { return _events.Path(); }

private:
    std::string NowText() const;

    IDevice& _device;
    AnalyticsEventLog _events;
    DependencyStatus _dependencies = DependencyStatus::Available;
    FetchAnswer _fetchAnswer = FetchAnswer::Success;
    std::atomic<bool> _ready{false};
    std::map<std::string, nlohmann::json> _defaults;
    std::map<std::string, nlohmann::json> _fetched;
    std::map<std::string, nlohmann::json> _active;
    bool _hasFetched = false;
    ConfigInfo _info;
    std::chrono::system_clock::time_point _lastSuccess{};
};

}  // namespace Platform::Sim
