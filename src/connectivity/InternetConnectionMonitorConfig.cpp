/*
 * Hands the monitor's tuning values to a field visitor under fixed string keys; a key changed here
 * has to change in the authored asset as well.
 */
#include "connectivity/InternetConnectionMonitorConfig.h"

namespace InternetConnectionMonitoring {

void InternetConnectionMonitorConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("useInternetConnectionMonitoring", useInternetConnectionMonitoring);
    v.Field("showDebugLog", showDebugLog);
    v.Field("allowCarrierDataNetwork", allowCarrierDataNetwork);
    v.Field("maxTryCount", maxTryCount);
    v.Field("pingAddress", pingAddress);
    v.Field("pingWaitingTime", pingWaitingTime);
    v.Field("checkGlobalCooldown", checkGlobalCooldown);
}

}  // namespace InternetConnectionMonitoring
