#pragma once

namespace InternetConnectionMonitoring {

/// Told each time the monitor records Connected after Disconnected (or after start).
class IInternetConnectionObserver {
public:
    virtual ~IInternetConnectionObserver() = default;
    virtual void OnInternetConnected() = 0;
};

}  // namespace InternetConnectionMonitoring
