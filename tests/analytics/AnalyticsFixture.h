/*
 * Gives each analytics test its own data folder, world and simulated device, and registers the
 * Firebase, review and notification objects in the global platform services. SetUp creates the
 * device before the objects that are built on it, and TearDown unregisters everything before
 * freeing it. Notifications that fire are kept as titles, and analytics events are read back from
 * the simulator's log on disk.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "platform/NotificationCenter.h"
#include "platform/Sdks.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimFirebase.h"
#include "platform/sim/SimReview.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {

/// A fresh world with the simulated phone and its analytics SDK on a temporary data folder.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dataDir = std::filesystem::temp_directory_path() /
                  ("gw-analytics-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        world = std::make_unique<Engine::Testing::TestWorld>();
        device = std::make_unique<Platform::Sim::SimDevice>(dataDir);
        Platform::Services::SetDevice(device.get());
        firebase = std::make_unique<Platform::Sim::SimFirebase>(*device, device.get());
        Platform::Sdks::SetFirebase(firebase.get());
        review = std::make_unique<Platform::Sim::SimReview>(device.get());
        Platform::Sdks::SetReview(review.get());
        notifications = std::make_unique<Platform::NotificationCenter>(
            *device, [this](const Platform::NotificationChannel&, const Platform::Notification& n) {
                shown.push_back(n.Title);
                return true;
            });
        Platform::Sdks::SetNotifications(notifications.get());
    }
    void TearDown() override {
        // The world goes first, so that components torn down with it still find the services
        // registered.
        world.reset();
        Platform::Sdks::SetFirebase(nullptr);
        Platform::Sdks::SetReview(nullptr);
        Platform::Sdks::SetNotifications(nullptr);
        Platform::Services::SetDevice(nullptr);
        // The flag is global, so a test that made the folder read-only would otherwise affect the
        // next one.
        Platform::Services::SetDataFolderWritable(true);
        // Released in reverse order of creation, with the device last because the others were
        // constructed with references or pointers to it.
        notifications.reset();
        review.reset();
        firebase.reset();
        device.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) { world->Frames(n); }
    /// Sets authored fields as a template would.
    static void Author(Engine::Component& component, const nlohmann::json& fields) {
        Engine::CodecContext context;
        auto reader = Engine::FieldVisitor::Reader(fields, context, true);
        component.Reflect(reader);
        // A failed ASSERT returns from this helper only, so the calling test continues unless it
        // checks HasFatalFailure. The same holds for Apply.
        ASSERT_TRUE(context.errors.empty()) << context.errors.front();
    }
    void Apply(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(device->Apply(key, value, error)) << error;
    }
    void Seconds(double s) { world->Seconds(s); }
    bool Logged(const std::string& text) const { return world->Logged(text); }
    int CountLogged(const std::string& text) const { return world->CountLogged(text); }
    /// Index of the first log line containing `text`, or -1.
    int LogIndex(const std::string& text) const {
        const auto& logs = world->Logs();
        for (size_t i = 0; i < logs.size(); ++i) {
            if (logs[i].message.find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Reads the log anew at each call, so the result includes events written since the last one.
    // Names keep the log's order, and repeated events appear repeatedly.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Platform::AnalyticsEventLog::Read(firebase->EventsPath())) {
            names.push_back(e.name);
        }
        return names;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    std::unique_ptr<Platform::Sim::SimFirebase> firebase;
    std::unique_ptr<Platform::Sim::SimReview> review;
    std::unique_ptr<Platform::NotificationCenter> notifications;
    std::vector<std::string> shown;  // titles of the notifications that fired
};

}  // namespace Gigglewick::Testing
