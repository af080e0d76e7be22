/*
 * Sets up a simulated device and a world on a temporary data folder for each test, and fills
 * components from JSON. The device is registered before the world starts and stays until the world
 * has ended.
 */
#include "tests/app_core/AppCoreFixture.h"

#include <unistd.h>

#include <atomic>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"

namespace Velvik::Testing {

AppCoreTest::AppCoreTest() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A memory file system keeps the flushes of every save cheap on a busy machine; the
    // files behave the same.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // The process id separates test programs running at once, and the counter separates fixtures
    // within one program.
    _dataDir = base / ("gw_app_core_" + std::to_string(::getpid()) + "_" +
                       std::to_string(counter++) + "_" + (info ? info->name() : "test"));
    std::filesystem::remove_all(_dataDir);
    std::filesystem::create_directories(_dataDir);
    _device = std::make_unique<Platform::Sim::SimDevice>(_dataDir);
    Platform::Services::SetDevice(_device.get());
    _world.emplace();
}

AppCoreTest::~AppCoreTest() {
    // The world ends first because its shutdown saves through the device, which must still be
    // registered.
    _world.reset();
    Platform::Services::SetDevice(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

void AppCoreTest::Restart() {
    // The old world must be gone before the new one starts and reads what it saved.
    _world.reset();
    _world.emplace();
}

void AppCoreTest::Author(Engine::Component& component, const nlohmann::json& fields) {
    Engine::CodecContext ctx;
    ctx.file = "test";
    ctx.objectPath = component.Name();
    // Object references name objects anywhere in the world.
    ctx.resolveObject = [](const std::string& name) {
        return Engine::Runtime::Current().FindObject(name, true);
    };
    Engine::FieldVisitor reader = Engine::FieldVisitor::Reader(fields, ctx, true);
    component.Reflect(reader);
    reader.ReportUnknown();
    // Fixups run once all fields are read, and errors are looked at last, so those of either step
    // fail the test.
    for (auto& fixup : ctx.fixups) {
        fixup();
    }
    for (const auto& e : ctx.errors) {
        ADD_FAILURE() << e;
    }
}

}  // namespace Velvik::Testing
