/*
 * Gives a state's name as text; any value except Connected reads "Disconnected".
 */
#include "connectivity/ConnectionState.h"

namespace InternetConnectionMonitoring {

const char* ConnectionStateName(ConnectionState state) {
    return state == ConnectionState::Connected ? "Connected" : "Disconnected";
}

}  // namespace InternetConnectionMonitoring
