/*
 * Checks the real network probe against route table text, loopback sockets and a host that stays
 * silent. Pings run on workers that the network's destructor waits for, so tests either poll a
 * ping or destroy the network and time how long that takes. What a machine may forbid, such as
 * ICMP sockets or new namespaces, leads to a skip rather than a failure. The silent host needs
 * kernel settings changed, so that test runs in a forked child and turns its exit code into a
 * result.
 */
#include "platform/system/SystemNetwork.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

// Every address here is on loopback; nothing leaves the machine.
namespace Platform::System::Testing {
namespace {

using Clock = std::chrono::steady_clock;
using Probe = SystemNetwork::Probe;

// Polls every 2 ms until the deadline. The last look after the loop catches an answer that came
// during the final sleep.
bool WaitDone(IPing& ping, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (ping.IsDone()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ping.IsDone();
}

// Seconds the network's destructor waits for its workers: the time the pings still needed.
double SecondsToFinish(std::unique_ptr<SystemNetwork>& network) {
    const auto start = Clock::now();
    network.reset();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether this process may open the socket a probe needs ("" when it may).
std::string ProbeRefused(Probe probe) {
    if (probe == Probe::Tcp) {
        return "";
    }
    // Opening the socket is the test itself: permission depends on privileges and kernel settings,
    // so asking the kernel is more reliable than working it out.
    int fd = socket(AF_INET, probe == Probe::IcmpRaw ? SOCK_RAW : SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0) {
        return std::string(probe == Probe::IcmpRaw ? "raw" : "datagram") +
               " ICMP sockets are not permitted here (" + std::strerror(errno) +
               "; a datagram socket needs net.ipv4.ping_group_range to include the group)";
    }
    close(fd);
    return "";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A TCP listener on 127.0.0.1 and an ephemeral port.
struct LoopbackListener {
    // Leaves the port at 0 if any call fails, which callers can check. There is no accept call:
    // the kernel completes the handshake for connections waiting in the backlog, and that is
    // enough for a client to see itself connected.
    LoopbackListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        // The address asks for port 0, so the kernel picks a free one at bind. That is why
        // getsockname has to come last, to read back the number chosen.
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
            port = ntohs(addr.sin_port);
        }
    }
    ~LoopbackListener() { close(fd); }
    int fd = -1;
    int port = 0;
};

// One route table pair and the answer expected from it. The name becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct RouteCase {
    const char* name;
    const char* ipv4;
    const char* ipv6;
    NetworkReachability expected;
};

constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

class RouteTableTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTableTest, DefaultRouteDecidesTheReachability) {
    const RouteCase& c = GetParam();
    EXPECT_EQ(SystemNetwork::ParseRoutes(c.ipv4, c.ipv6), c.expected);
}

// Each case changes one thing about the default route. With a modem and wifi both present, the
// modem's row comes first and has the lower metric, 0 against 600, yet the local network wins, so
// neither order nor metric decides. Flags 0002 lack the low bit that 0003 has, and that route does
// not count. A default route on lo does not count either, and unreadable text or flags give
// NotReachable.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTableTest,
    ::testing::Values(
        RouteCase{"DefaultThroughEthernet",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                  "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
                  "", NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"DefaultThroughAModem",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "wwan0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
                  "", NetworkReachability::ReachableViaCarrierDataNetwork},
        RouteCase{"ModemAndWifiPrefersTheLocalNetwork",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "ppp0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                  "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
                  "", NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"OnlyASubnetRoute",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
                  "", NetworkReachability::NotReachable},
        RouteCase{"DefaultRouteDown",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
                  "", NetworkReachability::NotReachable},
        RouteCase{"DefaultThroughLoopback",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
                  "", NetworkReachability::NotReachable},
        RouteCase{"Ipv6DefaultThroughWifi", "",
                  "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                  "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n",
                  NetworkReachability::ReachableViaLocalAreaNetwork},
        RouteCase{"Ipv6RejectDefaultOnLoopback", "",
                  "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                  "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n",
                  NetworkReachability::NotReachable},
        RouteCase{"Garbage", "not a route table\n\x01\x02", "zz zz zz",
                  NetworkReachability::NotReachable},
        RouteCase{"BadFlagsColumn",
                  "Iface\tDestination\tGateway\tFlags\n"
                  "eth0\t00000000\t0102A8C0\tzz\t0\t0\t100\t00000000\t0\t0\t0\n",
                  "", NetworkReachability::NotReachable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemNetworkTest, ReachabilityReadsTheConfiguredTables) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gw-routes-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the row is on disk
    // before it is read.
    std::ofstream(dir / "route")
        << kHeader << "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    SystemNetwork::Options options;
    options.ipv4Routes = dir / "route";
    // This file is not created: a missing IPv6 table must not spoil the answer from the IPv4 one.
    options.ipv6Routes = dir / "missing";
    EXPECT_EQ(SystemNetwork(options).Reachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    std::filesystem::remove_all(dir);
}

class LoopbackPingTest : public ::testing::TestWithParam<Probe> {};

TEST_P(LoopbackPingTest, LoopbackAnswers) {
    if (std::string refused = ProbeRefused(GetParam()); !refused.empty()) {
        GTEST_SKIP() << refused;
    }
    // Indexing an empty string at 0 yields a null character, so an unreadable setting counts as
    // not ignoring. The TCP probe sends no echo requests and is exempt.
    if (GetParam() != Probe::Tcp && ReadFile("/proc/sys/net/ipv4/icmp_echo_ignore_all")[0] == '1') {
        GTEST_SKIP() << "this machine ignores ICMP echo requests (icmp_echo_ignore_all)";
    }
    // Declared before the network so that it is destroyed after it, and the port stays open while
    // workers may still connect.
    LoopbackListener listener;
    ASSERT_NE(listener.port, 0);
    SystemNetwork::Options options;
    options.probe = GetParam();
    options.tcpPort = listener.port;
    SystemNetwork network(options);
    auto ping = network.StartPing("127.0.0.1", 2);
    // Waiting 3 s for a ping limited to 2 s leaves room for a slow thread start.
    EXPECT_TRUE(WaitDone(*ping, 3));
    // A probe that was asked for must be the one used, with no quiet switch to another.
    EXPECT_EQ(network.ActiveProbe(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Probes, LoopbackPingTest,
                         ::testing::Values(Probe::IcmpDatagram, Probe::IcmpRaw, Probe::Tcp),
                         [](const auto& info) {
                             return std::string(info.param == Probe::IcmpDatagram ? "Datagram"
                                                : info.param == Probe::IcmpRaw    ? "Raw"
                                                                                  : "Tcp");
                         });

TEST(SystemNetworkTest, TcpStandInCountsOnlyAnAcceptedConnection) {
    int port = 0;
    {
        // Binding and then closing yields a port number that was free a moment ago, so a
        // connection to it should be refused.
        LoopbackListener closed;  // its port is free again once it goes
        port = closed.port;
    }
    SystemNetwork::Options options;
    options.probe = Probe::Tcp;
    options.tcpPort = port;
    auto network = std::make_unique<SystemNetwork>(options);
    auto ping = network->StartPing("127.0.0.1", 2);
    // The ping may take 2 s, so finishing in under 1 s shows that the refusal ended it and not the
    // time-out.
    EXPECT_LT(SecondsToFinish(network), 1.0) << "a refused connection ends the attempt early";
    // The ping handle is still usable after its network is gone.
    EXPECT_FALSE(ping->IsDone());
}

TEST(SystemNetworkTest, OnlyLiteralAddressesArePingedAndABadOneIsReportedOnce) {
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns.
    int sink = Engine::Log::AddSink([&](const Engine::LogEntry& e) {
        if (e.level == Engine::LogLevel::Error) {
            errors.push_back(e.message);
        }
    });
    Engine::Log::SetConsoleEnabled(false);
    SystemNetwork::Options options;
    options.probe = Probe::Tcp;
    SystemNetwork network(options);
    // Six attempts with five distinct strings: the first is repeated to show that its second error
    // is held back. The trailing space and the host name show that nothing is trimmed or looked
    // up.
    for (const char* address : {"127.0.0.1; touch /tmp/x", "127.0.0.1; touch /tmp/x", "localhost",
                                "", "127.0.0.1 ", "$(id)"}) {
        EXPECT_FALSE(WaitDone(*network.StartPing(address, 0.2), 0.05)) << address;
    }
    Engine::Log::SetConsoleEnabled(true);
    Engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 5u) << "once per address, not per attempt";
    // The options ask for Tcp, but the active probe stays Auto until an attempt really uses one.
    EXPECT_EQ(network.ActiveProbe(), Probe::Auto) << "nothing was sent";
}

TEST(SystemNetworkTest, TheProbeInUseIsLoggedOnce) {
    LoopbackListener listener;
    std::vector<std::string> lines;
    int sink = Engine::Log::AddSink([&](const Engine::LogEntry& e) {
        if (e.message.find("Connection probe: ") == 0) {
            lines.push_back(e.message);
        }
    });
    {
        SystemNetwork::Options options;
        // No probe is chosen here, so the network picks one itself. The listener gives a TCP
        // attempt something to connect to where ICMP is not permitted.
        options.tcpPort = listener.port;
        SystemNetwork network(options);
        for (int i = 0; i < 3; ++i) {
            // Whether the ping was answered does not matter here. Waiting just spreads the
            // attempts out, so that later ones run after a probe has been settled on.
            WaitDone(*network.StartPing("127.0.0.1", 1), 1.5);
        }
        EXPECT_NE(network.ActiveProbe(), Probe::Auto);
    }
    // The network went out of scope above and its workers have finished, so none of them can still
    // be logging to the sink.
    Engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
}

// A host that never answers: loopback inside a network namespace of the test's own, where the
// kernel ignores echo requests. The child process reports through its exit code.
enum ChildResult { kAnsweredThenSilentInTime = 0, kNoNamespace = 77, kNoSocket = 78 };

bool LoopbackUp() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // The flags were read first so that setting this bit keeps the others as they were.
    request.ifr_flags |= IFF_UP;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return ok;
}

// Moves the calling process into an empty network namespace for the rest of its life, so call it
// in a child process. A privileged process succeeds at once; others go through a user namespace.
bool EnterOwnNetworkNamespace() {
    if (unshare(CLONE_NEWNET) == 0) {
        return true;
    }
    // Without privileges a user namespace grants them inside.
    const uid_t uid = getuid();
    // Both ids are read before unshare: inside the new user namespace they show as the overflow id
    // until the maps are written.
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return false;
    }
    // The kernel refuses an unprivileged gid_map write unless setgroups is denied first, so this
    // order matters. Each temporary stream closes, and so writes, before the next line runs. With
    // uid 1000 the map reads "0 1000 1": root inside is that one user outside.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

// Returns the exit code for the child: 0 if a silent host used up the time-out without an answer,
// a skip code if the setup is not possible, or 1 to 4 for the check that failed.
int NeverAnsweringHostChild(Probe probe, double timeout) {
    if (!EnterOwnNetworkNamespace() || !LoopbackUp()) {
        return kNoNamespace;
    }
    if (probe == Probe::IcmpDatagram) {
        // The namespace has its own setting; let every group use datagram ICMP sockets here.
        std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
    }
    // Asked after the group range is widened, because the answer depends on it.
    if (!ProbeRefused(probe).empty()) {
        return kNoSocket;
    }
    SystemNetwork::Options options;
    options.probe = probe;
    {
        // First make sure the probe works here at all, so that silence below means something.
        auto network = std::make_unique<SystemNetwork>(options);
        if (!WaitDone(*network->StartPing("127.0.0.1", 2), 3)) {
            return 1;
        }
    }
    {
        std::ofstream ignore("/proc/sys/net/ipv4/icmp_echo_ignore_all");
        ignore << "1";
        // The stream buffers the text, so a refused write shows up at the flush and not at the
        // line above.
        if (!ignore.flush()) {
            return kNoNamespace;
        }
    }
    auto network = std::make_unique<SystemNetwork>(options);
    const auto start = Clock::now();
    auto ping = network->StartPing("127.0.0.1", timeout);
    // The ping handle is kept, so its result can be read after the workers have ended.
    network.reset();  // waits for the worker
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    if (ping->IsDone()) {
        return 2;
    }
    // With the 0.6 s used here, a run between 0.55 s and 1.1 s passes. The upper margin is wider
    // because a busy machine can delay the worker.
    if (took < timeout - 0.05) {
        return 3;  // gave up before its time-out
    }
    if (took > timeout + 0.5) {
        return 4;  // went on after it
    }
    return kAnsweredThenSilentInTime;
}

class NeverAnsweringHostTest : public ::testing::TestWithParam<Probe> {};

TEST_P(NeverAnsweringHostTest, AttemptEndsWithinItsTimeoutUnanswered) {
    // A process cannot simply undo these namespace changes, so they are made in a child, and later
    // tests keep the normal network.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaves without running exit handlers or flushing the stdio buffers copied from the
        // parent, which could otherwise print test output twice.
        _exit(NeverAnsweringHostChild(GetParam(), 0.6));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so it fails here.
    ASSERT_TRUE(WIFEXITED(status));
    // GTEST_SKIP and FAIL both return from the test, so no case runs into the next.
    switch (WEXITSTATUS(status)) {
        case kNoNamespace:
            GTEST_SKIP() << "cannot make a network namespace here (unshare -n needs root or "
                            "unprivileged user namespaces)";
        case kNoSocket:
            GTEST_SKIP() << "the probe's socket is not permitted inside the namespace";
        case 1:
            FAIL() << "loopback did not answer inside the namespace";
        case 2:
            FAIL() << "the silent host was reported as answering";
        case 3:
            FAIL() << "the attempt gave up before its time-out";
        case 4:
            FAIL() << "the attempt went on after its time-out";
        default:
            // Reached by 0, which passes, and by codes not listed above, which fail.
            EXPECT_EQ(WEXITSTATUS(status), kAnsweredThenSilentInTime);
    }
}

// Tcp is left out because the silence comes from ignoring ICMP echo requests, which does not stop
// TCP connections.
INSTANTIATE_TEST_SUITE_P(Probes, NeverAnsweringHostTest,
                         ::testing::Values(Probe::IcmpDatagram, Probe::IcmpRaw),
                         [](const auto& info) {
                             return std::string(info.param == Probe::IcmpDatagram ? "Datagram"
                                                                                  : "Raw");
                         });

}  // namespace
}  // namespace Platform::System::Testing
