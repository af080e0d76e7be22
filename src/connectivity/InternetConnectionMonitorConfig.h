#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace InternetConnectionMonitoring {

/// Tuning of the connection monitor. The defaults are those of a new asset; the app's own
/// values are authored in content/config/InternetConnectionMonitorConfig.json.
class InternetConnectionMonitorConfig : public Engine::ConfigAsset {
public:
    bool UseInternetConnectionMonitoring() const { return useInternetConnectionMonitoring; }
    bool ShowDebugLog() const { return showDebugLog; }
    bool AllowCarrierDataNetwork() const { return allowCarrierDataNetwork; }
    int MaxTryCount() const { return maxTryCount; }
    const std::string& PingAddress() const { return pingAddress; }
    float PingWaitingTime() const { return pingWaitingTime; }
    float CheckGlobalCooldown() const { return checkGlobalCooldown; }

    void Reflect(Engine::FieldVisitor& v) override;

    bool useInternetConnectionMonitoring = false;  ///< start the background loop on creation
    bool showDebugLog = true;                      ///< write the monitor's diagnostics
    bool allowCarrierDataNetwork = true;           ///< mobile data counts as reachable
    int maxTryCount = 5;                           ///< ping attempts per check or loop cycle
    /// The pinged host: a literal IP address. Authored only, so that no address is built in.
    std::string pingAddress;
    float pingWaitingTime = 2;       ///< seconds of game time an attempt waits for the echo
    float checkGlobalCooldown = 20;  ///< seconds of game time between two loop cycles
};

}  // namespace InternetConnectionMonitoring
