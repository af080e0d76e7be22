/*
 * Tells whether the machine has a default route, by parsing the kernel's route tables, and whether
 * a literal IP address answers in time. StartPing joins ended workers, parses the address, settles
 * the probe and starts a thread that runs IcmpEcho or TcpConnect against one fixed deadline. The
 * thread writes its result to a PingState, which the returned SystemPing reads and _workers keeps
 * alive until Reap has joined the thread. _mutex guards the chosen probe, the last reported
 * address and the worker list, and is not held while a probe runs or a thread is joined.
 */
#include "platform/system/SystemNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace Platform::System {

// Shared by the worker thread, the SystemPing handed to the caller and _workers. The atomics let
// the flags cross threads without the mutex.
struct SystemNetwork::PingState {
    // True only when an answer came in time; a time-out leaves it false.
    std::atomic<bool> done{false};
    // Set as the worker's last step, whatever the outcome, so that Reap can join without a long
    // wait.
    std::atomic<bool> finished{false};
    std::thread worker;
};

namespace {
using Clock = std::chrono::steady_clock;

class SystemPing final : public IPing {
public:
    explicit SystemPing(std::shared_ptr<SystemNetwork::PingState> state)
        : _state(std::move(state)) {}
    // False means no answer so far: a running ping, a timed-out one and one for an invalid address
    // look the same here.
    bool IsDone() const override { return _state && _state->done.load(); }

private:
    std::shared_ptr<SystemNetwork::PingState> _state;
};

// An address of either family; length is the size of the sockaddr really used, which connect and
// sendto need.
struct Target {
    sockaddr_storage addr{};
    socklen_t length = 0;
    bool ipv6 = false;
};

// Only literal addresses: a host name would mean a resolver lookup, and nothing of the text
// ever reaches a shell.
std::optional<Target> ParseAddress(const std::string& text, int port) {
    Target t;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&t.addr);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        t.length = sizeof(sockaddr_in);
        return t;
    }
    t = {};
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&t.addr);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        t.length = sizeof(sockaddr_in6);
        t.ipv6 = true;
        return t;
    }
    return std::nullopt;
}

// Returns a descriptor the caller must close, or a negative value when the kernel refuses. On
// Linux the datagram kind depends on net.ipv4.ping_group_range, the raw kind on CAP_NET_RAW.
int OpenIcmp(bool ipv6, bool raw) {
    return socket(ipv6 ? AF_INET6 : AF_INET,
                  (raw ? static_cast<int>(SOCK_RAW) : static_cast<int>(SOCK_DGRAM)) | SOCK_CLOEXEC,
                  ipv6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP));
}

// The Internet checksum: the one's complement of the one's complement sum of big-endian 16-bit
// words. The checksum field must still be zero when this runs. The result is in network order,
// ready to be copied into the packet.
uint16_t Checksum(const unsigned char* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2) {
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    }
    // An odd last byte counts as the high half of a word padded with zero.
    if (length % 2) {
        sum += static_cast<uint32_t>(data[length - 1] << 8);
    }
    // Adding the carry can carry again, so one fold is not enough: 0x1ffff gives 0xffff + 1 =
    // 0x10000, and the second round gives 1.
    while (sum >> 16) {
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return htons(static_cast<uint16_t>(~sum));
}

// Clamped at zero because poll takes a negative time-out as "wait forever". Fractions are cut off,
// so less than a millisecond left counts as expired.
int MillisLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

// Compares the address alone. The family check comes first, since the casts are meaningful only
// for a matching family.
bool SameHost(const Target& target, const sockaddr_storage& from) {
    if (target.ipv6) {
        return from.ss_family == AF_INET6 &&
               std::memcmp(&reinterpret_cast<const sockaddr_in6&>(from).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(target.addr).sin6_addr,
                           sizeof(in6_addr)) == 0;
    }
    return from.ss_family == AF_INET &&
           reinterpret_cast<const sockaddr_in&>(from).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(target.addr).sin_addr.s_addr;
}

// Sends one echo request and reads until the matching reply or the deadline. A refused socket, a
// failed send and a time-out all return false.
bool IcmpEcho(const Target& target, bool raw, Clock::time_point deadline) {
    int fd = OpenIcmp(target.ipv6, raw);
    if (fd < 0) {
        return false;
    }
    // Shared by all pings of the process, so that pings running side by side can tell their
    // replies apart; it wraps to 0 after 65535.
    static std::atomic<uint16_t> nextSequence{1};
    const uint16_t sequence = nextSequence++;
    const uint16_t id = static_cast<uint16_t>(getpid() ^ 0x4757);
    // An 8-byte ICMP header followed by 16 bytes of payload. Identifier and sequence are written
    // high byte first, the same way the reply is read below.
    unsigned char packet[8 + 16] = {};
    packet[0] = target.ipv6 ? static_cast<unsigned char>(ICMP6_ECHO_REQUEST)
                            : static_cast<unsigned char>(ICMP_ECHO);
    packet[4] = static_cast<unsigned char>(id >> 8);
    packet[5] = static_cast<unsigned char>(id);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence);
    std::memcpy(packet + 8, "gigglewick-probe", 16);
    if (!target.ipv6) {
        // The kernel fills it in for ICMPv6 and for datagram sockets; raw IPv4 needs our own.
        uint16_t sum = Checksum(packet, sizeof(packet));
        std::memcpy(packet + 2, &sum, 2);
    }
    bool answered = false;
    if (sendto(fd, packet, sizeof(packet), 0, reinterpret_cast<const sockaddr*>(&target.addr),
               target.length) == static_cast<ssize_t>(sizeof(packet))) {
        unsigned char reply[1500];
        // The socket may deliver packets that are not our answer, so those are skipped and the
        // wait is worked out anew. Reusing the full time-out would let stray traffic stretch the
        // ping past its deadline.
        while (!answered) {
            const int wait = MillisLeft(deadline);
            if (wait <= 0) {
                break;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, wait) <= 0) {
                break;
            }
            sockaddr_storage from{};
            socklen_t fromLength = sizeof(from);
            ssize_t n = recvfrom(fd, reply, sizeof(reply), 0, reinterpret_cast<sockaddr*>(&from),
                                 &fromLength);
            if (n <= 0 || !SameHost(target, from)) {
                continue;
            }
            size_t offset = 0;
            if (raw && !target.ipv6) {
                // The low four bits give the header length in 32-bit words: a first byte of 0x45
                // means 5 * 4 = 20 bytes, so the ICMP part starts at reply[20].
                offset = static_cast<size_t>(reply[0] & 0x0f) * 4;  // the IP header comes too
            }
            // The type, identifier and sequence lie within the first 8 ICMP bytes; a shorter
            // packet would be read past its received end. With an offset of 20, at least 28 bytes
            // are needed.
            if (static_cast<size_t>(n) < offset + 8) {
                continue;
            }
            const unsigned char* icmp = reply + offset;
            const unsigned char replyType = target.ipv6
                                                ? static_cast<unsigned char>(ICMP6_ECHO_REPLY)
                                                : static_cast<unsigned char>(ICMP_ECHOREPLY);
            const uint16_t gotSequence = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
            const uint16_t gotId = static_cast<uint16_t>(icmp[4] << 8 | icmp[5]);
            // A datagram socket's identifier is the kernel's, so only raw sockets check ours.
            answered = icmp[0] == replyType && gotSequence == sequence && (!raw || gotId == id);
        }
    }
    close(fd);
    return answered;
}

// Only a completed handshake counts as reachable; a refused connection returns false, although the
// host did reply.
bool TcpConnect(const Target& target, Clock::time_point deadline) {
    int fd =
        socket(target.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool connected = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target.addr), target.length) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        // The socket is non-blocking, so the connection is still under way here, and poll can
        // limit the wait to the deadline.
        pollfd p{fd, POLLOUT, 0};
        const int wait = MillisLeft(deadline);
        if (wait > 0 && poll(&p, 1, wait) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            // A failed attempt also wakes poll, so SO_ERROR has to tell success from failure; zero
            // means connected.
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    close(fd);
    return connected;
}

// Looks for a usable default route in one table. A local network ends the search at once, while a
// modem is only noted, so the order of the lines does not matter when both exist. With no match,
// out keeps the caller's value.
bool DefaultRouteIn(const std::string& table, bool ipv6, NetworkReachability& out) {
    std::istringstream in(table);
    std::string line;
    bool found = false;
    bool first = true;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, prefix;
        if (ipv6) {
            // dest prefix-length src src-length next-hop metric refcnt use flags iface
            std::string src, srcLength, hop, metric, refs, use, flags;
            fields >> destination >> prefix >> src >> srcLength >> hop >> metric >> refs >> use >>
                flags >> iface;
            // A default route has the destination ::, written as 32 zeros, with prefix length 00.
            // Lines with too few columns fail the stream and are skipped too.
            if (!fields || destination != std::string(32, '0') || prefix != "00") {
                continue;
            }
            // A "reject" route (flag 0x0200) is how the kernel marks an unreachable default.
            if (std::stoul(flags, nullptr, 16) & 0x0200) {
                continue;
            }
        } else {
            std::string gateway, flags;
            fields >> iface >> destination >> gateway >> flags;
            // The IPv4 table starts with a column heading, but text without one works as well: its
            // first line is then parsed as a route.
            if (first) {
                first = false;
                if (iface == "Iface") {
                    continue;
                }
            }
            if (!fields || destination != "00000000") {
                continue;
            }
            // The column is hexadecimal: "0003" has bit 0 set and passes, "0002" does not. Text
            // that is no number makes stoul throw, which ParseRoutes catches.
            if (!(std::stoul(flags, nullptr, 16) & 0x1)) {  // RTF_UP
                continue;
            }
        }
        if (iface == "lo") {
            continue;
        }
        const bool modem = iface.rfind("wwan", 0) == 0 || iface.rfind("rmnet", 0) == 0 ||
                           iface.rfind("ppp", 0) == 0;
        if (!modem) {
            out = NetworkReachability::ReachableViaLocalAreaNetwork;
            return true;
        }
        // No return here: a later line may still show a local network, which takes precedence.
        out = NetworkReachability::ReachableViaCarrierDataNetwork;
        found = true;
    }
    return found;
}

// A file that cannot be opened gives an empty string, which the parser treats as a table without
// routes.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

SystemNetwork::SystemNetwork() : SystemNetwork(Options{}) {}

SystemNetwork::SystemNetwork(Options options) : _options(std::move(options)) {}

SystemNetwork::~SystemNetwork() {
    // Waits for the running workers too, since they write to states that this object keeps alive.
    Reap(true);
}

const char* SystemNetwork::ProbeName(Probe probe) {
    switch (probe) {
        case Probe::Auto:
            return "not chosen yet";
        case Probe::IcmpDatagram:
            return "ICMP echo over a datagram socket";
        case Probe::IcmpRaw:
            return "ICMP echo over a raw socket";
        case Probe::Tcp:
            return "TCP connection attempt";
    }
    return "unknown";
}

NetworkReachability SystemNetwork::ParseRoutes(const std::string& ipv4, const std::string& ipv6) {
    NetworkReachability v4 = NetworkReachability::NotReachable;
    NetworkReachability v6 = NetworkReachability::NotReachable;
    try {
        DefaultRouteIn(ipv4, false, v4);
        DefaultRouteIn(ipv6, true, v6);
    } catch (const std::exception&) {
        // A malformed flags column: whatever was found before it stands.
    }
    // Picks the larger enumerator, so the result depends on the order in which NetworkReachability
    // declares its values.
    return std::max(v4, v6);
}

NetworkReachability SystemNetwork::Reachability() const {
    return ParseRoutes(ReadAll(_options.ipv4Routes), ReadAll(_options.ipv6Routes));
}

SystemNetwork::Probe SystemNetwork::ActiveProbe() const {
    std::lock_guard lock(_mutex);
    return _chosen;
}

// The caller must hold _mutex; this method reads and writes _chosen without locking. The first
// choice stays for the life of the object, and a probe set in the options skips the trial below.
SystemNetwork::Probe SystemNetwork::ChooseProbe(bool ipv6) {
    if (_chosen != Probe::Auto) {
        return _chosen;
    }
    Probe probe = _options.probe;
    if (probe == Probe::Auto) {
        probe = Probe::Tcp;
        // Opening a socket is the test for permission; no packet is sent. The datagram kind is
        // tried first, and TCP remains if neither opens.
        for (bool raw : {false, true}) {
            if (int fd = OpenIcmp(ipv6, raw); fd >= 0) {
                close(fd);
                probe = raw ? Probe::IcmpRaw : Probe::IcmpDatagram;
                break;
            }
        }
    }
    _chosen = probe;
    if (!_announced) {
        _announced = true;
        std::string line = std::string("Connection probe: ") + ProbeName(probe);
        if (probe == Probe::Tcp) {
            line += " to port " + std::to_string(_options.tcpPort) +
                    " (this process may open neither a datagram nor a raw ICMP socket)";
        }
        Engine::Log::Info(line);
    }
    return probe;
}

// Joins ended workers, or all of them when all is true, and drops their states from the list.
void SystemNetwork::Reap(bool all) {
    std::vector<std::shared_ptr<PingState>> ending;
    {
        std::lock_guard lock(_mutex);
        // Moves the workers to keep to the front; with all set, none qualifies and the whole list
        // is taken.
        auto keep = std::partition(_workers.begin(), _workers.end(),
                                   [all](const auto& w) { return !all && !w->finished.load(); });
        ending.assign(keep, _workers.end());
        _workers.erase(keep, _workers.end());
    }
    // Joined after the lock is released, because a worker may need its whole time-out and other
    // callers would wait on the mutex meanwhile. The join must come before the state is dropped:
    // destroying a joinable std::thread ends the program.
    for (auto& w : ending) {
        if (w->worker.joinable()) {
            w->worker.join();
        }
    }
}

std::shared_ptr<IPing> SystemNetwork::StartPing(const std::string& address, double timeoutSeconds) {
    // Clears ended workers at each new ping, so the list does not grow for as long as the object
    // lives.
    Reap(false);
    auto state = std::make_shared<PingState>();
    std::optional<Target> target = ParseAddress(address, _options.tcpPort);
    if (!target) {
        std::lock_guard lock(_mutex);
        if (_reportedAddress != address) {
            _reportedAddress = address;  // once per address, not once per attempt
            Engine::Log::Error("Connection probe: \"" + address + "\" is not an IP address");
        }
        // No worker is started, so this ping never reports an answer; the caller still gets a
        // valid object.
        return std::make_shared<SystemPing>(state);
    }
    Probe probe;
    {
        std::lock_guard lock(_mutex);
        probe = ChooseProbe(target->ipv6);
    }
    // NaN, infinity and negative values become 0, which leaves the probe no time to wait.
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds < 0) {
        timeoutSeconds = 0;
    }
    // The cap of an hour keeps the conversion to clock ticks within range. One deadline is fixed
    // here for the whole ping: 2.5 seconds includes the time the thread takes to start.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(std::min(timeoutSeconds, 3600.0)));
    // The thread gets a plain pointer, as an owning one could make it the last owner and have it
    // destroy its own std::thread. The local state, then the entry in _workers, keeps the object
    // alive until the join.
    state->worker = std::thread([state = state.get(), target = *target, probe, deadline] {
        const bool answered = probe == Probe::Tcp
                                  ? TcpConnect(target, deadline)
                                  : IcmpEcho(target, probe == Probe::IcmpRaw, deadline);
        // An answer that came after the deadline is no answer.
        state->done = answered && Clock::now() <= deadline;
        state->finished = true;
    });
    {
        std::lock_guard lock(_mutex);
        _workers.push_back(state);
    }
    return std::make_shared<SystemPing>(state);
}

}  // namespace Platform::System
