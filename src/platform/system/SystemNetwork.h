#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Network.h"

namespace Platform::System {

/// The real machine's network. Reachability comes from the routing table: a default route
/// through an interface other than loopback is a local network (a modem interface such as
/// wwan*, rmnet* or ppp* counts as mobile data). The ping is an ICMP echo through a datagram
/// ICMP socket where the kernel allows it, a raw socket for a privileged process, and where
/// neither is permitted a TCP connection attempt to the same address with the same time-out;
/// the log says once which probe is in use.
///
/// Each ping runs on a worker thread of its own and only sets a flag that the main thread
/// polls, so nothing the worker does can reach an object that was destroyed meanwhile. The
/// destructor waits for the workers still running (each ends within its time-out).
class SystemNetwork final : public INetwork {
public:
    enum class Probe { Auto, IcmpDatagram, IcmpRaw, Tcp };

    struct Options {
        Probe probe = Probe::Auto;
        /// The port the TCP stand-in connects to (DNS over TCP answers on a resolver).
        int tcpPort = 53;
        /// Where the routing tables are read (tests point these at fixtures).
        std::filesystem::path ipv4Routes = "/proc/net/route";
        std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
    };

    SystemNetwork();
    explicit SystemNetwork(Options options);
    ~SystemNetwork() override;

    NetworkReachability Reachability() const override;
    std::shared_ptr<IPing> StartPing(const std::string& address, double timeoutSeconds) override;

    /// The probe pings use, chosen at the first ping (Auto until then).
    Probe ActiveProbe() const;
    static const char* ProbeName(Probe probe);

    /// Reachability from the text of /proc/net/route and /proc/net/ipv6_route.
    static NetworkReachability ParseRoutes(const std::string& ipv4, const std::string& ipv6);

    struct PingState;

private:
    Probe ChooseProbe(bool ipv6);
    void Reap(bool all);

    Options _options;
    mutable std::mutex _mutex;
    Probe _chosen = Probe::Auto;
    bool _announced = false;
    std::string _reportedAddress;
    std::vector<std::shared_ptr<PingState>> _workers;
};

}  // namespace Platform::System
