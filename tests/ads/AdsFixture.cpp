/*
 * Builds the simulated phone for each test, registers it with the global service accessors and
 * takes it apart again. SetUp makes the devices but no world, so a test can change device settings
 * before StartScene loads anything. StartScene must come before stepping frames, pressing or
 * reading logs, all of which use the world. The fixture owns every device and the accessors get
 * plain pointers, which is why the teardown order matters.
 */
#include "tests/ads/AdsFixture.h"
#include "platform/Sdks.h"

#include <unistd.h>

#include <cstdio>

#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "ads/UMPController.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Ads::Testing {

void AdsFixture::SetUp() {
    static int counter = 0;
    // Process id and counter keep parallel runs and successive tests apart: process 4242 gets
    // gw_ads_4242_0, then gw_ads_4242_1. Leftovers under a reused id are deleted first.
    _dataDir = std::filesystem::temp_directory_path() /
               ("gw_ads_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(_dataDir);
    std::filesystem::create_directories(_dataDir);
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    AdsStaticData::ResetForTests();
    // The device comes first because the network and both SDKs are constructed on it.
    device = std::make_unique<Platform::Sim::SimDevice>(_dataDir);
    network = std::make_unique<Platform::Sim::SimNetwork>(*device);
    ads = std::make_unique<Platform::Sim::SimAdsSdk>(*device);
    consent = std::make_unique<Platform::Sim::SimConsentSdk>(*device);
    Platform::Services::SetDevice(device.get());
    Platform::Services::SetNetwork(network.get());
    Platform::Sdks::SetAds(ads.get());
    Platform::Sdks::SetConsent(consent.get());
    Platform::Services::SetBrowser(&browser);
    // Short ads: a countdown of 1 s, loads in 0.1 s.
    Device("ads.duration", "1");
    Device("ads.latency", "0.1");
}

void AdsFixture::TearDown() {
    if (HasFailure() && world) {
        // The app's own account of what happened is the quickest way to a failure's cause.
        const auto& logs = world->Logs();
        // Prints at most the last 60 lines: 200 entries start at index 140. The size test keeps
        // the unsigned subtraction from wrapping on shorter logs.
        for (size_t i = logs.size() > 60 ? logs.size() - 60 : 0; i < logs.size(); ++i) {
            std::fprintf(stderr, "log: %s\n", logs[i].message.c_str());
        }
    }
    // The world goes first, while the services are still registered, so code running during its
    // destruction can still reach them. Then the pointers are cleared before their objects are
    // freed, the device last.
    StopWorld();
    Platform::Services::SetBrowser(nullptr);
    Platform::Sdks::SetConsent(nullptr);
    Platform::Sdks::SetAds(nullptr);
    Platform::Services::SetNetwork(nullptr);
    Platform::Services::SetDevice(nullptr);
    consent.reset();
    ads.reset();
    network.reset();
    device.reset();
    AdsStaticData::ResetForTests();
    Engine::Input::Reset();
    std::filesystem::remove_all(_dataDir);
}

void AdsFixture::StopWorld() {
    // The event system was built on the world's runtime and must go before it. An ad on screen
    // holds the time scale at 0, so it is put back to 1 for the next world.
    _events.reset();
    world.reset();
    Engine::Time::SetTimeScale(1);
}

void AdsFixture::StartScene(const std::string& name) {
    world = std::make_unique<Engine::Testing::TestWorld>();
    // The test scenes first, then the app's content (the SDK overlays, the test devices).
    Engine::Content::SetRoots({GW_ADS_TEST_DATA, GW_CONTENT_BUILD_DIR, GW_CONTENT_SOURCE_DIR});
    _events = std::make_unique<Engine::EventSystem>(world->runtime());
    world->runtime().SetBuildList({"scenes/" + name + ".json", "scenes/TestNext.json"});
    ASSERT_TRUE(world->runtime().LoadSceneImmediate(0));
}

void AdsFixture::Restart(const std::string& name) {
    // The old world is gone before the SDKs hear of the restart, and they hear of it before the
    // new scene can call them.
    StopWorld();
    ads->OnAppRestart();
    consent->OnAppRestart();
    StartScene(name);
}

bool AdsFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    // Checks before each frame and once more after the last, so 3 s means up to 180 frames and 181
    // checks, and 0 s still checks once.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) {
            return true;
        }
        Frames(1);
    }
    return done();
}

void AdsFixture::Device(const std::string& key, const std::string& value) {
    std::string error;
    ASSERT_TRUE(device->Apply(key, value, error)) << error;
}

bool AdsFixture::Press(const std::string& name) {
    Engine::GameObject* object = world->runtime().FindObject(name);
    auto* button = object ? object->GetComponent<Engine::Button>() : nullptr;
    // A missing object and an object without a Button both give false, so callers should assert
    // the result.
    if (!button) {
        return false;
    }
    button->Press();
    return true;
}

void AdsFixture::Tap() {
    // Down and up fall in separate frames so that each is seen by one; a tap therefore costs two
    // frames.
    Engine::Input::InjectPointerDown({5, 5});
    Frames(1);
    Engine::Input::InjectPointerUp({5, 5});
    Frames(1);
}

AdmobController* AdsFixture::Controller() const {
    return AdmobController::Instance();
}

UMPController* AdsFixture::Ump() const {
    return UMPController::Instance();
}

// Passing an earlier result plus one as `from` finds the next match, which lets a test check the
// order of messages.
int AdsFixture::LogIndex(const std::string& text, size_t from) const {
    const auto& logs = world->Logs();
    for (size_t i = from; i < logs.size(); ++i) {
        if (logs[i].message.find(text) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Ads::Testing
