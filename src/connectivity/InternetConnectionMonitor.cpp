/*
 * Decides by ping whether the device is online and tells observers when the connection returns.
 * The background loop and the forced check are separate tasks that both use Attempt for a single
 * ping and both record the outcome through ChangeState, so they share one state and one transition
 * rule. ChangeState calls Notify, which walks the observers gathered by Subscribe. The config has
 * to be set before Awake, because that is where the loop is started or left out.
 */
#include "connectivity/InternetConnectionMonitor.h"

#include "core/DebugLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Device.h"
#include "platform/Network.h"

namespace InternetConnectionMonitoring {
namespace {
Engine::Handle<InternetConnectionMonitor> g_instance;
// Diagnostics of the monitor are red, so they stand out from the app's progress lines.
const Engine::Color kDiagnosticColor{1, 0, 0, 1};
}  // namespace

GW_REGISTER_COMPONENT(InternetConnectionMonitor)

InternetConnectionMonitor* InternetConnectionMonitor::Instance() {
    return g_instance.Get();
}

void InternetConnectionMonitor::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("config", config);
}

// The key is cleared along with the assignment, so the reference does not keep a key that belongs
// to another asset.
void InternetConnectionMonitor::SetConfig(std::shared_ptr<InternetConnectionMonitorConfig> value) {
    config.key.clear();
    config.asset = std::move(value);
}

void InternetConnectionMonitor::Awake() {
    // A second monitor leaves before it touches g_instance or starts a loop, so the first one
    // keeps its place.
    if (InternetConnectionMonitor* existing = Instance(); existing && existing != this) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    g_instance = this;
    if (!GetGameObject().Parent()) {
        Engine::DontDestroyOnLoad(&GetGameObject());
    }
    if (!config) {
        Engine::Log::Error("InternetConnectionMonitor: no config; every check fails", this);
        return;
    }
    if (config->UseInternetConnectionMonitoring()) {
        StartCoroutine(MonitoringLoop());
    }
}

void InternetConnectionMonitor::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the comparison keeps it from
    // clearing the handle of the registered monitor.
    if (g_instance.Get() == this) {
        g_instance = nullptr;
    }
}

void InternetConnectionMonitor::Subscribe(IInternetConnectionObserver* observer) {
    if (!observer) {
        return;
    }
    for (const Listener& l : _connectionListeners) {
        // The address alone is not enough: a new component may be allocated where a destroyed one
        // stood. The dead entry then fails Alive, and the new observer gets an entry of its own.
        if (l.observer == observer && l.Alive()) {
            return;
        }
    }
    Listener listener;
    listener.observer = observer;
    listener.isObject = dynamic_cast<Engine::Object*>(observer) != nullptr;
    if (listener.isObject) {
        listener.handle = Engine::Handle<IInternetConnectionObserver>(observer);
    }
    _connectionListeners.push_back(std::move(listener));
}

void InternetConnectionMonitor::ForceConnectionCheck(
    std::function<void(::InternetConnectionMonitoring::ConnectionState)> result) {
    StartCoroutine(ForceCheck(std::move(result)));
}

void InternetConnectionMonitor::DebugLog(std::string_view message) const {
    if (config && config->ShowDebugLog()) {
        Utilities::DebugLogger::Log(message, kDiagnosticColor);
    }
}

// The result goes through a reference to a local of the calling task. That is valid because the
// caller awaits this task and its frame stays suspended meanwhile.
Engine::Task InternetConnectionMonitor::Attempt(AttemptResult& out) {
    const double waitingTime = config ? config->PingWaitingTime() : 0.0;
    auto& network = Platform::Services::Network();
    const std::shared_ptr<Platform::IPing> ping =
        network.StartPing(config ? config->PingAddress() : std::string(), waitingTime);
    const double start = Engine::Time::TimeSinceStart();
    const Platform::NetworkReachability reach = network.Reachability();
    // Mobile data that the config does not allow is handled like no network at all, so the caller
    // stops trying instead of waiting for a timeout.
    const bool carrierRefused =
        reach == Platform::NetworkReachability::ReachableViaCarrierDataNetwork &&
        !(config && config->AllowCarrierDataNetwork());
    if (reach == Platform::NetworkReachability::NotReachable || carrierRefused) {
        out = AttemptResult::Unreachable;
        co_return;
    }
    Platform::IPing* pending = ping.get();  // owned by this frame until the attempt ends
    co_await Engine::Until([pending, start, waitingTime] {
        return pending->IsDone() || Engine::Time::TimeSinceStart() - start >= waitingTime;
    });
    // The wait ends for either reason, so the ping is asked again; an echo seen in the same frame
    // as the deadline counts as success.
    if (pending->IsDone()) {
        DebugLog("PING DONE, STATE: CONNECTED");
        out = AttemptResult::Success;
    } else {
        out = AttemptResult::Timeout;
    }
}

// With 5 tries, a 2 second wait and a 20 second cooldown, a cycle in which no ping answers takes
// about 10 seconds, so the next one starts about 30 seconds after it began. The config is read
// without a null test because Awake starts this loop after checking it.
Engine::Task InternetConnectionMonitor::MonitoringLoop() {
    DebugLog("MONITOR STARTED");
    while (true) {
        auto newState = ConnectionState::Disconnected;
        DebugLog("NEW CONNECT CIRCLE");
        for (int i = 0; i < config->MaxTryCount(); ++i) {
            AttemptResult result = AttemptResult::Timeout;
            co_await Attempt(result);
            if (result == AttemptResult::Unreachable) {
                DebugLog("CONNECTION IS NOT REACHABLE");
                break;
            }
            if (result == AttemptResult::Success) {
                newState = ConnectionState::Connected;
                break;
            }
            DebugLog("PING TIMEOUT");
        }
        ChangeState(newState);
        co_await Engine::Seconds(config->CheckGlobalCooldown());
    }
}

Engine::Task InternetConnectionMonitor::ForceCheck(
    std::function<void(::InternetConnectionMonitoring::ConnectionState)> result) {
    auto newState = ConnectionState::Disconnected;
    DebugLog("START FORCE CHECK");
    // Read once, so the number of tries stays fixed for this check, whereas the loop rereads it
    // before each attempt.
    const int tries = config ? config->MaxTryCount() : 0;
    for (int i = 0; i < tries; ++i) {
        AttemptResult attempt = AttemptResult::Timeout;
        co_await Attempt(attempt);
        if (attempt == AttemptResult::Unreachable) {
            DebugLog("CONNECTION IS NOT REACHABLE");
            if (result) {
                result(newState);
            }
            ChangeState(newState);
            co_return;
        }
        if (attempt == AttemptResult::Success) {
            newState = ConnectionState::Connected;
            // The caller hears the result before ChangeState tells the observers.
            if (result) {
                result(newState);
            }
            ChangeState(newState);
            co_return;
        }
        // A timeout is reported straight away and the loop goes on: with 3 tries, two timeouts and
        // then an answer give Disconnected, Disconnected, Connected.
        if (result) {
            result(newState);
        }
        ChangeState(newState);
        DebugLog(std::string("FORCE CHECK COMPLETE. RESULT: ") + ConnectionStateName(newState));
    }
}

void InternetConnectionMonitor::ChangeState(
    ::InternetConnectionMonitoring::ConnectionState newState) {
    // Only the step from Disconnected to Connected notifies. The sequence Connected, Connected,
    // Disconnected, Connected after start tells observers twice, since the state begins as
    // Disconnected.
    if (newState != _connectionState && newState == ConnectionState::Connected) {
        Notify();
    }
    _connectionState = newState;
}

void InternetConnectionMonitor::Notify() {
    // Observers that subscribe while being told hear the next change, not this one.
    const std::vector<Listener> listeners = _connectionListeners;
    for (const Listener& l : listeners) {
        // Tested right before the call, so a component destroyed by an earlier observer in this
        // same pass is skipped.
        if (l.Alive()) {
            l.observer->OnInternetConnected();
        }
    }
}

}  // namespace InternetConnectionMonitoring
