#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "platform/sim/SimDevice.h"
#include "tests/support/TestWorld.h"

namespace Velvik::Testing {

/// A fresh world per test on a simulated device whose data folder is a new temporary folder
/// (on a memory file system when there is one).
/// `Restart` ends the runtime (saving as a quit does) and starts a new one on the same folder.
class AppCoreTest : public ::testing::Test {
protected:
    AppCoreTest();
    ~AppCoreTest() override;

    Engine::Testing::TestWorld& world() { return *_world; }
    const std::filesystem::path& dataDir() const { return _dataDir; }
    Platform::Sim::SimDevice& device() { return *_device; }
    void Restart();

    /// Sets authored fields the way a template would, failing the test on any read error.
    /// Object references are names of objects in the world.
    static void Author(Engine::Component& component, const nlohmann::json& fields);

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Platform::Sim::SimDevice> _device;
    std::optional<Engine::Testing::TestWorld> _world;
};

}  // namespace Velvik::Testing
