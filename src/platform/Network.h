#pragma once

#include <memory>
#include <string>

namespace Platform {

/// How the device reaches a network, as the phone reports it. Reachable says only that some
/// network is attached, not that the internet answers.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

const char* NetworkReachabilityName(NetworkReachability reachability);

/// One ping in flight. Polled from the main thread; a ping that never completes is simply
/// dropped by its owner.
class IPing {
public:
    virtual ~IPing() = default;
    /// True once the echo came back. It never turns true after the ping's own time-out.
    virtual bool IsDone() const = 0;
};

/// The network probe the connection monitor uses: the device's reachability and a ping to an
/// IP address. The simulated device and the real system each provide one.
class INetwork {
public:
    virtual ~INetwork() = default;
    virtual NetworkReachability Reachability() const = 0;
    /// Starts a ping to `address` (a literal IPv4 or IPv6 address, never a host name) that gives
    /// up after `timeoutSeconds`. Returns at once; never null.
    virtual std::shared_ptr<IPing> StartPing(const std::string& address, double timeoutSeconds) = 0;
};

}  // namespace Platform
