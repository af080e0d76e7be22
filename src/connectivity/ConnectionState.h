#pragma once

#include <cstdint>

namespace InternetConnectionMonitoring {

/// The connection monitor's verdict. Only Connected lets ads start, daily rewards unlock and
/// screen changes pass without the fail-connection popup.
enum class ConnectionState : int32_t {
    Disconnected = 0,
    Connected = 1,
};

const char* ConnectionStateName(ConnectionState state);

}  // namespace InternetConnectionMonitoring
