#pragma once

#include <functional>

#include "connectivity/ConnectionState.h"

namespace InternetConnectionMonitoring {

class IInternetConnectionMonitor {
public:
    virtual ~IInternetConnectionMonitor() = default;
    /// The last recorded state; Disconnected until a check or loop cycle records otherwise.
    /// (The type is spelled in full because the member takes its name.)
    virtual ::InternetConnectionMonitoring::ConnectionState ConnectionState() const = 0;
    /// Starts a check as a frame task and returns. `result` (may be empty) hears one report when
    /// the network is unreachable or the first ping answers, otherwise one Disconnected per
    /// timed-out attempt, possibly followed by a final Connected. Everything runs on the main
    /// thread; like any started task it runs up to its first wait inside this call, so an
    /// unreachable network is reported before the call returns.
    virtual void ForceConnectionCheck(
        std::function<void(::InternetConnectionMonitoring::ConnectionState)> result) = 0;
};

}  // namespace InternetConnectionMonitoring
