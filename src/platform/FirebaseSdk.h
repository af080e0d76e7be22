#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Platform {

/// What the dependency check of the analytics SDK found; `Available` means ready.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

/// Where an asynchronous step of the SDK continues.
enum class ContinueOn { MainThread, WorkerThread };

/// How an asynchronous step of the SDK ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};
};

/// One remote-configuration value as the SDK keeps it (a JSON scalar), read in any type.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(nlohmann::json value) : _value(std::move(value)) {}
    std::string StringValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;

private:
    nlohmann::json _value;
};

struct MessagingMessage {
    std::string From;
    std::map<std::string, std::string> Data;
};

/// The analytics, remote-configuration and cloud-messaging SDK. Every asynchronous step
/// completes in a later frame, never inside the call; callbacks given `ContinueOn::MainThread`
/// run on the main thread, the others on a worker thread.
class IFirebaseSdk {
public:
    virtual ~IFirebaseSdk() = default;

    // The app
    virtual void CheckAndFixDependencies(ContinueOn where,
                                         std::function<void(DependencyStatus)> then) = 0;
    /// The text of the default app object; empty until a check found the dependencies.
    /// Safe from any thread.
    virtual std::string DefaultApp() const = 0;

    // Analytics
    /// Sends an event; safe from any thread. Does nothing before a successful check.
    virtual void LogEvent(const std::string& name,
                          const nlohmann::json& parameters = nlohmann::json::object()) = 0;

    // Remote configuration (main thread)
    virtual void SetDefaults(std::vector<std::pair<std::string, nlohmann::json>> defaults,
                             std::function<void(TaskOutcome)> then) = 0;
    virtual void Fetch(std::chrono::seconds cacheLifetime,
                       std::function<void(TaskOutcome)> then) = 0;
    /// `then` gets whether fetched values were taken.
    virtual void Activate(std::function<void(TaskOutcome, bool)> then) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;

    // Cloud messaging: raised on the main thread.
    Engine::Event<const std::string&> TokenReceived;
    Engine::Event<const MessagingMessage&> MessageReceived;
};

}  // namespace Platform
