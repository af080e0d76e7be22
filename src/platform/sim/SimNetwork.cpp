/*
 * Answers reachability and ping queries from three settings that device keys change. The
 * constructor first applies values already in the device state, then registers handlers that go
 * through the same Apply methods, so both routes share one validation. StartPing turns the
 * settings of that moment into an absolute answer time and deadline; the ping it returns compares
 * the engine's real clock with them when polled, and needs no task or callback.
 */
#include "platform/sim/SimNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/sim/SimDevice.h"

namespace Platform::Sim {
namespace {

class SimPing final : public IPing {
public:
    // `answerAt` is none when the echo never comes back.
    SimPing(std::optional<double> answerAt, double giveUpAt)
        : _answerAt(answerAt), _giveUpAt(giveUpAt) {}

    // An answer due after the deadline does not count. Started at 10 s with latency 3 and timeout
    // 2, answerAt is 13 and giveUpAt 12, so this stays false for good, just as with no answer at
    // all.
    bool IsDone() const override {
        return _answerAt && *_answerAt <= _giveUpAt &&
               Engine::Time::RealtimeSinceStartup() >= *_answerAt;
    }

private:
    std::optional<double> _answerAt;
    double _giveUpAt;
};

}  // namespace

SimNetwork::SimNetwork(SimDevice& device) {
    // A profile read before this network existed keeps its keys in the state.
    const auto& state = device.State();
    for (const char* key : {"network", "network.reach", "network.latency"}) {
        // Objects are skipped. Strings are taken without their JSON quotes and other values as
        // JSON text, so a numeric latency of 0.2 reaches ApplyLatency as "0.2".
        if (auto it = state.find(key); it != state.end() && !it->is_object()) {
            std::string error;
            const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
            bool ok = std::string(key) == "network"         ? ApplyOnline(text, error)
                      : std::string(key) == "network.reach" ? ApplyReach(text, error)
                                                            : ApplyLatency(text, error);
            if (!ok) {
                Engine::Log::Error("Device profile: " + error);
            }
        }
    }
    device.RegisterKey("network",
                       [this](const std::string& v, std::string& e) { return ApplyOnline(v, e); });
    device.RegisterKey("network.reach",
                       [this](const std::string& v, std::string& e) { return ApplyReach(v, e); });
    device.RegisterKey("network.latency",
                       [this](const std::string& v, std::string& e) { return ApplyLatency(v, e); });
}

bool SimNetwork::ApplyOnline(const std::string& value, std::string& error) {
    if (value != "online" && value != "offline") {
        error = "network takes online or offline, not \"" + value + "\"";
        return false;
    }
    _online = value == "online";
    return true;
}

bool SimNetwork::ApplyReach(const std::string& value, std::string& error) {
    if (value == "none") {
        _reach = NetworkReachability::NotReachable;
    } else if (value == "mobile") {
        _reach = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else if (value == "local") {
        _reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    } else {
        error = "network.reach takes none, mobile or local, not \"" + value + "\"";
        return false;
    }
    return true;
}

bool SimNetwork::ApplyLatency(const std::string& value, std::string& error) {
    if (value == "never") {
        _latency.reset();
        return true;
    }
    double seconds = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The whole text must parse: "0.5s" fails the end check, while "inf" and "nan", which
    // from_chars accepts, fail isfinite. _latency is assigned after all the checks, so a rejected
    // value leaves the old one in force.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
        seconds < 0) {
        error = "network.latency takes seconds (0 or more) or never, not \"" + value + "\"";
        return false;
    }
    _latency = seconds;
    return true;
}

NetworkReachability SimNetwork::Reachability() const {
    // Going offline masks _reach without changing it, so going online again restores the earlier
    // kind.
    return _online ? _reach : NetworkReachability::NotReachable;
}

std::shared_ptr<IPing> SimNetwork::StartPing(const std::string& address, double timeoutSeconds) {
    _lastAddress = address;
    ++_pings;
    const double now = Engine::Time::RealtimeSinceStartup();
    std::optional<double> answerAt;
    if (_online && _reach != NetworkReachability::NotReachable && _latency) {
        answerAt = now + *_latency;
    }
    // A negative timeout counts as 0, which puts the deadline at the start time; an echo with zero
    // latency still answers then.
    return std::make_shared<SimPing>(answerAt, now + std::max(0.0, timeoutSeconds));
}

}  // namespace Platform::Sim
