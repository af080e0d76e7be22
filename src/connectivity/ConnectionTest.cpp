/*
 * Tests the connection with a single ping, run as a coroutine on the runtime. An unreachable
 * network ends it early; otherwise it alternates between looking at the ping and a short wait
 * until there is an answer or the time is up.
 */
#include "connectivity/ConnectionTest.h"

#include <memory>

#include "connectivity/InternetConnectionMonitorConfig.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "platform/Device.h"
#include "platform/Network.h"

namespace InternetConnectionMonitoring {
namespace {

constexpr const char* kConfigKey = "config/InternetConnectionMonitorConfig.json";

// The parameters are taken by value so they live in the coroutine's frame across the waits; finish
// may therefore refer to onResult.
Engine::Task Run(float timeOutSize, std::function<void(bool)> onResult) {
    auto finish = [&onResult](bool available) {
        if (onResult) {
            onResult(available);
        }
    };
    auto& network = Platform::Services::Network();
    if (network.Reachability() == Platform::NetworkReachability::NotReachable) {
        finish(false);
        co_return;
    }
    auto config = Engine::ConfigAsset::Load<InternetConnectionMonitorConfig>(kConfigKey);
    // Without a config the ping is started with an empty address.
    std::shared_ptr<Platform::IPing> ping =
        network.StartPing(config ? config->PingAddress() : std::string(), timeOutSize);
    const double start = Engine::Time::TimeSinceStart();
    while (true) {
        // Looked at before the first wait, so a ping that is already done reports without delay.
        if (ping->IsDone()) {
            finish(true);
            co_return;
        }
        co_await Engine::RealSeconds(0.005);
        if (Engine::Time::TimeSinceStart() - start >= timeOutSize) {
            finish(false);
            co_return;
        }
    }
}

}  // namespace

void ConnectionTest::IsConnectionAvailable(float timeOutSize, std::function<void(bool)> onResult) {
    Engine::Runtime::Current().Spawn(Run(timeOutSize, std::move(onResult)));
}

}  // namespace InternetConnectionMonitoring
