#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "connectivity/IInternetConnectionMonitor.h"
#include "connectivity/IInternetConnectionNotifier.h"
#include "connectivity/IInternetConnectionObserver.h"
#include "connectivity/InternetConnectionMonitorConfig.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Task.h"

namespace InternetConnectionMonitoring {

/// The one place that decides whether the device is online: a ping to the configured address
/// that comes back within the waiting time. Offers forced checks and, when configured, a
/// background loop that checks every `CheckGlobalCooldown` seconds and tells the observers
/// each time the connection comes back.
///
/// One per app: the first becomes `Instance` and is kept across scene loads; a later one
/// destroys its object when it is created and does nothing else. Everything runs on the main
/// thread as frame tasks of the monitor, on game time.
class InternetConnectionMonitor : public Engine::Component,
                                  public IInternetConnectionMonitor,
                                  public IInternetConnectionNotifier {
    GW_COMPONENT(InternetConnectionMonitor, Engine::Component)
public:
    /// The monitor, or null.
    static InternetConnectionMonitor* Instance();

    ::InternetConnectionMonitoring::ConnectionState ConnectionState() const override {
        return _connectionState;
    }
    void ForceConnectionCheck(
        std::function<void(::InternetConnectionMonitoring::ConnectionState)> result) override;
    /// NOTE: An observer that is not a component (the ad formats) is held by pointer and must
    /// outlive the monitor; a component observer is held by handle and skipped once destroyed.
    void Subscribe(IInternetConnectionObserver* observer) override;

    const InternetConnectionMonitorConfig* Config() const { return config.Get(); }
    /// For monitors built in code: takes effect when the component is created, so set it on an
    /// inactive object.
    void SetConfig(std::shared_ptr<InternetConnectionMonitorConfig> value);

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class AttemptResult { Unreachable, Success, Timeout };

    Engine::Task Attempt(AttemptResult& out);
    Engine::Task MonitoringLoop();
    Engine::Task ForceCheck(
        std::function<void(::InternetConnectionMonitoring::ConnectionState)> result);
    void ChangeState(::InternetConnectionMonitoring::ConnectionState newState);
    void Notify();
    void DebugLog(std::string_view message) const;

    struct Listener {
        IInternetConnectionObserver* observer = nullptr;
        Engine::Handle<IInternetConnectionObserver> handle;  // set for component observers
        bool isObject = false;
        bool Alive() const { return !isObject || static_cast<bool>(handle); }
    };

    Engine::AssetRef<InternetConnectionMonitorConfig> config;
    ::InternetConnectionMonitoring::ConnectionState _connectionState =
        ::InternetConnectionMonitoring::ConnectionState::Disconnected;
    std::vector<Listener> _connectionListeners;
};

}  // namespace InternetConnectionMonitoring
