/*
 * Builds the surroundings of the connectivity tests: a world, a simulated device and a network on
 * it, installed as the platform's network service. Tests then steer the device by key and value,
 * and get monitors that are configured before they become active.
 */
#include "tests/connectivity/ConnectivityFixture.h"

#include "engine/core/GameObject.h"
#include "platform/Device.h"

namespace InternetConnectionMonitoring::Testing {

void ConnectivityFixture::SetUp() {
    world = std::make_unique<Engine::Testing::TestWorld>();
    // The folder is never written: nothing here saves.
    device = std::make_unique<Platform::Sim::SimDevice>(std::filesystem::temp_directory_path());
    network = std::make_unique<Platform::Sim::SimNetwork>(*device);
    Platform::Services::SetNetwork(network.get());
}

void ConnectivityFixture::TearDown() {
    // The world goes while the network service is still installed, and the service pointer is
    // cleared before the network is freed with the fixture.
    world.reset();
    Platform::Services::SetNetwork(nullptr);
}

void ConnectivityFixture::Device(const std::string& key, const std::string& value) {
    std::string error;
    ASSERT_TRUE(device->Apply(key, value, error)) << key << " " << value << ": " << error;
}

std::shared_ptr<InternetConnectionMonitorConfig> ConnectivityFixture::NewConfig() {
    auto config = std::make_shared<InternetConnectionMonitorConfig>();
    config->pingAddress = "127.0.0.1";
    return config;
}

InternetConnectionMonitor* ConnectivityFixture::MakeMonitor(
    std::shared_ptr<InternetConnectionMonitorConfig> config, const std::string& name) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    // Kept inactive until the config is set, so that activation finds it in place.
    object->SetActive(false);
    auto* monitor = object->AddComponent<InternetConnectionMonitor>();
    monitor->SetConfig(std::move(config));
    object->SetActive(true);
    return monitor;
}

}  // namespace InternetConnectionMonitoring::Testing
