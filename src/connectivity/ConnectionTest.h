#pragma once

#include <functional>

namespace InternetConnectionMonitoring {

/// A standalone check that nothing in the app calls: false at once when the device is not
/// reachable, otherwise a ping that must answer within `timeOutSize` seconds of game time,
/// polled every 5 ms of real time. The address is the monitor config's `pingAddress`.
/// The routine belongs to the runtime, so it finishes even if its caller is gone; `onResult`
/// runs on the main thread.
class ConnectionTest {
public:
    static void IsConnectionAvailable(float timeOutSize, std::function<void(bool)> onResult);
};

}  // namespace InternetConnectionMonitoring
