/*
 * Answers analytics, remote config and messaging calls locally, with outcomes chosen by the device
 * keys or the setters. Callbacks are handed to Later, so they run after the call that took them.
 * Events are dropped until a dependency check has set _ready. Remote values move in steps: Fetch
 * fills _fetched, Activate moves that into _active, and GetValue looks in _active before
 * _defaults, so a fetch alone changes nothing a reader sees.
 */
#include "platform/sim/SimFirebase.h"

#include <set>
#include <thread>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLater.h"

namespace Platform::Sim {
namespace {

constexpr double kLatency = 0.2;  // seconds of real time a server round trip takes

// Matches whole names, case included. `out` is written just on a match, so callers may read it
// only after true.
bool ParseDependencies(const std::string& text, DependencyStatus& out) {
    static const std::pair<const char*, DependencyStatus> names[] = {
        {"available", DependencyStatus::Available},
        {"unavailable", DependencyStatus::UnavailableOther},
        {"other", DependencyStatus::UnavailableOther},
        {"disabled", DependencyStatus::UnavailableDisabled},
        {"invalid", DependencyStatus::UnavailableInvalid},
        {"missing", DependencyStatus::UnavailableMissing},
        {"permission", DependencyStatus::UnavailablePermission},
        {"updaterequired", DependencyStatus::UnavailableUpdaterequired},
        {"updating", DependencyStatus::UnavailableUpdating},
    };
    for (const auto& [name, status] : names) {
        if (text == name) {
            out = status;
            return true;
        }
    }
    return false;
}

std::string IsoUtc(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

}  // namespace

// Without a `sim` no keys are registered and the answers stay at Available and Success unless a
// setter changes them. The handlers hold `this`, so this object must be alive whenever the device
// applies one of their keys.
SimFirebase::SimFirebase(IDevice& device, SimDevice* sim)
    : _device(device), _events(device.PersistentDataPath() / AnalyticsEventLog::kFileName) {
    if (!sim) {
        return;
    }
    sim->RegisterKey("analytics.dependencies", [this](const std::string& v, std::string& e) {
        DependencyStatus status;
        if (!ParseDependencies(v, status)) {
            e = "analytics.dependencies takes available, unavailable, missing, disabled, "
                "invalid, permission, updaterequired, updating or other, not \"" +
                v + "\"";
            return false;
        }
        _dependencies = status;
        return true;
    });
    sim->RegisterKey("remoteconfig.fetch", [this](const std::string& v, std::string& e) {
        static const std::pair<const char*, FetchAnswer> names[] = {
            {"success", FetchAnswer::Success}, {"throttled", FetchAnswer::Throttled},
            {"error", FetchAnswer::Error},     {"pending", FetchAnswer::Pending},
            {"cancel", FetchAnswer::Cancel},
        };
        for (const auto& [name, answer] : names) {
            if (v == name) {
                _fetchAnswer = answer;
                return true;
            }
        }
        e = "remoteconfig.fetch takes success, throttled, error, pending or cancel, not \"" + v +
            "\"";
        return false;
    });
    sim->RegisterKey("messaging.message", [this](const std::string& v, std::string& e) {
        if (v.empty()) {
            e = "messaging.message takes the sender's name";
            return false;
        }
        DeliverMessage(v);
        return true;
    });
}

std::string SimFirebase::NowText() const {
    return IsoUtc(_device.Now());
}

void SimFirebase::CheckAndFixDependencies(ContinueOn where,
                                          std::function<void(DependencyStatus)> then) {
    Engine::Log::Info("sdk: analytics check dependencies");
    Later(0, [this, where, then = std::move(then)] {
        // Read when the check runs, not when it was asked for, so a key applied in between still
        // counts.
        DependencyStatus status = _dependencies;
        // Set before the callback, which may therefore log events right away. A later check with
        // another status turns events off again.
        _ready = status == DependencyStatus::Available;
        if (where == ContinueOn::WorkerThread) {
            // The join keeps the captured locals alive for the thread. It also blocks this thread,
            // so `then` must not wait for work that has to run here.
            std::thread worker([&] { then(status); });
            worker.join();
        } else {
            then(status);
        }
        // Checks continued on a worker thread bring no token. Subscribers are looked up when the
        // half second is over, so subscribing inside `then` is early enough.
        if (status == DependencyStatus::Available && where == ContinueOn::MainThread) {
            // The messaging registration answers a moment after the SDK is up.
            Later(0.5, [this] {
                if (TokenReceived.HasSubscribers()) {
                    TokenReceived.Raise(kToken);
                }
            });
        }
    });
}

std::string SimFirebase::DefaultApp() const {
    return _ready ? "FirebaseApp(name=[DEFAULT], project=gigglewick-sim)" : "";
}

// An event sent too early is not queued for later. The time written is the device's, so clock
// travel shows in the event log.
void SimFirebase::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!_ready) {
        Engine::Log::Error("sdk: analytics event " + name + " before the dependency check");
        return;
    }
    Engine::Log::Info("sdk: analytics event " + name);
    _events.Append(NowText(), name, parameters);
}

void SimFirebase::SetDefaults(std::vector<std::pair<std::string, nlohmann::json>> defaults,
                              std::function<void(TaskOutcome)> then) {
    Engine::Log::Info("sdk: remoteconfig set defaults");
    // Merges into earlier defaults: a key given again is replaced, the others stay.
    for (auto& [key, value] : defaults) {
        _defaults[key] = std::move(value);
    }
    Later(0, [then = std::move(then)] {
        // The callback is optional here; Fetch and Activate call theirs without this check.
        if (then) {
            then(TaskOutcome::Completed);
        }
    });
}

void SimFirebase::Fetch(std::chrono::seconds cacheLifetime, std::function<void(TaskOutcome)> then) {
    Engine::Log::Info("sdk: remoteconfig fetch");
    auto now = _device.Now();
    // Age is measured on the device's clock, so travelling forward can expire the cache. With a
    // lifetime of one hour and a success at 12:00, 12:30 is answered from the cache and 13:00 asks
    // again; a lifetime of zero asks every time.
    if (_hasFetched && cacheLifetime.count() > 0 && now - _lastSuccess < cacheLifetime) {
        // Still fresh: answered from the cache without asking the server.
        Later(0, [then = std::move(then)] { then(TaskOutcome::Completed); });
        return;
    }
    Later(kLatency, [this, then = std::move(then)] {
        std::string error;
        auto text = Engine::Content::ReadText(kAnswerFile, &error);
        // With exceptions off, bad JSON gives a discarded value and a missing file gives null.
        // Neither is an object, so both end up as an empty answer and the fetch still ends as
        // _fetchAnswer says.
        nlohmann::json answer = text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
        if (!answer.is_object()) {
            Engine::Log::Error(std::string("sdk: remoteconfig answer ") + kAnswerFile + ": " +
                               (text ? "not a JSON object" : error));
            answer = nlohmann::json::object();
        }
        auto now = _device.Now();
        TaskOutcome outcome = TaskOutcome::Completed;
        switch (_fetchAnswer) {
            case FetchAnswer::Success: {
                // Each success replaces the waiting values as a whole, so a key gone from the
                // answer does not linger from an earlier fetch.
                _fetched.clear();
                if (answer.contains("values") && answer["values"].is_object()) {
                    for (auto& [key, value] : answer["values"].items()) {
                        _fetched[key] = value;
                    }
                }
                _hasFetched = true;
                _lastSuccess = now;
                _info.lastFetchStatus = LastFetchStatus::Success;
                _info.fetchTime = now;
                break;
            }
            case FetchAnswer::Throttled: {
                long long seconds = 3600;
                // Negative, fractional and non-number values, and those above 366 days, leave the
                // wait at 3600 seconds. With 120 in the answer, a fetch at 12:00 is throttled
                // until 12:02.
                if (answer.contains("throttleSeconds") &&
                    answer["throttleSeconds"].is_number_unsigned() &&
                    answer["throttleSeconds"] <= 366 * 86400) {
                    seconds = answer["throttleSeconds"].get<long long>();
                }
                _info.lastFetchStatus = LastFetchStatus::Failure;
                _info.lastFetchFailureReason = FetchFailureReason::Throttled;
                _info.throttledEndTime = now + std::chrono::seconds(seconds);
                outcome = TaskOutcome::Faulted;
                break;
            }
            case FetchAnswer::Error:
                _info.lastFetchStatus = LastFetchStatus::Failure;
                _info.lastFetchFailureReason = FetchFailureReason::Error;
                outcome = TaskOutcome::Faulted;
                break;
            // The outcome stays Completed here, so just Info() tells that the fetch is still
            // pending.
            case FetchAnswer::Pending:
                _info.lastFetchStatus = LastFetchStatus::Pending;
                break;
            // _info keeps what the previous fetch left in it.
            case FetchAnswer::Cancel:
                outcome = TaskOutcome::Canceled;
                break;
        }
        // Called last, so the callback can already read the new Info() and activate the fetched
        // values.
        then(outcome);
    });
}

void SimFirebase::Activate(std::function<void(TaskOutcome, bool)> then) {
    Engine::Log::Info("sdk: remoteconfig activate");
    // Noted before the move empties _fetched. A second Activate without a new fetch reports false
    // and leaves _active alone.
    bool taken = !_fetched.empty();
    if (taken) {
        // Replaces the whole active set: a key missing from the new values falls back to its
        // default. Readers see the change at once, before `then` runs.
        _active = std::move(_fetched);
        _fetched.clear();
    }
    Later(0, [then = std::move(then), taken] { then(TaskOutcome::Completed, taken); });
}

// With a default of 5 and an active value of 7 this gives 7; a key found in neither map gives a
// default-constructed ConfigValue.
ConfigValue SimFirebase::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) {
        return ConfigValue(it->second);
    }
    if (auto it = _defaults.find(key); it != _defaults.end()) {
        return ConfigValue(it->second);
    }
    return ConfigValue();
}

std::vector<std::string> SimFirebase::Keys() const {
    // The set lists a key found in both maps once and sorts the result. Values fetched but not yet
    // activated are left out.
    std::set<std::string> keys;
    for (const auto& [key, value] : _defaults) {
        keys.insert(key);
    }
    for (const auto& [key, value] : _active) {
        keys.insert(key);
    }
    return {keys.begin(), keys.end()};
}

void SimFirebase::DeliverMessage(const std::string& from) {
    Engine::Log::Info("sdk: messaging message from " + from);
    MessagingMessage message;
    message.From = from;
    // A message that arrives while nobody is subscribed is logged but not kept for later
    // subscribers.
    if (MessageReceived.HasSubscribers()) {
        MessageReceived.Raise(message);
    }
}

}  // namespace Platform::Sim
