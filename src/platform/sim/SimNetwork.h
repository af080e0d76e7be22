#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Network.h"

namespace Platform::Sim {

class SimDevice;

/// The simulated phone's network, driven by three device keys:
/// - `network` online | offline: offline is airplane mode, nothing is reachable;
/// - `network.reach` none | mobile | local: the reachability kind reported while online;
/// - `network.latency` seconds | never: how long an echo takes; `never` is a host that does not
///   answer.
/// A ping keeps the conditions it started under, so a change affects the next ping only. Its
/// time is the engine's real time: a full-screen ad that stops game time does not stop it.
/// The default is online on a local network with a 0.05 s echo.
/// NOTE: The device keeps handlers bound to this object; keep it alive as long as the device.
class SimNetwork final : public INetwork {
public:
    explicit SimNetwork(SimDevice& device);

    NetworkReachability Reachability() const override;
    std::shared_ptr<IPing> StartPing(const std::string& address, double timeoutSeconds) override;

    bool Online() const { return _online; }
    /// Seconds an echo takes; none: the host never answers.
    std::optional<double> Latency() const { return _latency; }
    /// The address of the last ping started (the simulated network answers any address).
    const std::string& LastPingAddress() const { return _lastAddress; }
    int PingCount() const { return _pings; }

private:
    bool ApplyOnline(const std::string& value, std::string& error);
    bool ApplyReach(const std::string& value, std::string& error);
    bool ApplyLatency(const std::string& value, std::string& error);

    bool _online = true;
    NetworkReachability _reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<double> _latency = 0.05;
    std::string _lastAddress;
    int _pings = 0;
};

}  // namespace Platform::Sim
