/*
 * Follows the phone's media volume from the simulated device and its audio manager, through the
 * native and scene volume services, to the level in the mixed output. VolumeTest installs a
 * manager as the platform service, and tests move the volume from either end and compare stream
 * indices. The stream runs from 0 to 15 and the services speak in fractions of it, so index 7
 * reads as 7/15. HeardVolumeTest adds the link to the engine's master volume and a constant tone,
 * so a gain can be measured as a level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "core/AndroidNativeVolumeService.h"
#include "core/OutputVolumeLink.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "platform/Device.h"
#include "platform/sim/SimAudioManager.h"
#include "tests/sound_service/SoundWorld.h"

namespace Velvik::Testing {
namespace {

using Core::Services::NativeVolume::AndroidNativeVolumeService;
using Core::Services::NativeVolume::OutputVolumeLink;
using Platform::IAudioManager;
using Platform::Sim::SimAudioManager;

constexpr int Music = IAudioManager::StreamMusic;

/// The simulated phone with its media stream installed as the platform's audio manager.
class VolumeTest : public SoundWorld {
protected:
    // The base constructor has already made the device the manager is built on. The platform
    // service holds a raw pointer, so the destructor clears it before `manager` is destroyed.
    VolumeTest() : manager(device()) { Platform::Services::SetAudioManager(&manager); }
    ~VolumeTest() override { Platform::Services::SetAudioManager(nullptr); }

    int Index() { return manager.GetStreamVolume(Music); }
    // A failed ASSERT here leaves only this helper; the calling test carries on with the failure
    // recorded.
    void Device(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(device().Apply(key, value, error)) << error;
    }

    SimAudioManager manager;
};

TEST_F(VolumeTest, TheSimulatedStreamHas16StepsAndStartsAtTheProfileVolume) {
    EXPECT_EQ(manager.GetStreamMaxVolume(Music), 15);
    EXPECT_EQ(Index(), 7);
    Device("volume", "12");
    EXPECT_EQ(Index(), 12);
    std::string error;
    nlohmann::json profile = {{"volume", 3}};
    ASSERT_TRUE(device().LoadProfile(profile, error)) << error;
    EXPECT_EQ(Index(), 3);
    // A profile read before the manager existed is taken too.
    SimAudioManager late(device());
    EXPECT_EQ(late.GetStreamVolume(Music), 3);
    // Only whole steps within the range are accepted, and a refused value leaves the index at 3.
    for (const char* bad : {"16", "-1", "abc", "7.5", ""}) {
        EXPECT_FALSE(device().Apply("volume", bad, error)) << bad;
        EXPECT_NE(error.find("volume takes a step 0..15"), std::string::npos) << error;
    }
    EXPECT_EQ(Index(), 3);
}

TEST_F(VolumeTest, TheMediaVolumeOutlivesTheAppUnlessAProfileNamesOne) {
    manager.SetStreamVolume(Music, 12, 0);
    {
        // The next run: a new phone on the same data folder.
        Platform::Sim::SimDevice phone(device().PersistentDataPath());
        SimAudioManager next(phone);
        EXPECT_EQ(next.GetStreamVolume(Music), 12);
        std::string error;
        // The profile's 3 wins over the saved 12.
        ASSERT_TRUE(phone.LoadProfile({{"volume", 3}}, error)) << error;
        EXPECT_EQ(next.GetStreamVolume(Music), 3);
    }
    const auto file = device().PersistentDataPath() / "SimulatedPhone.json";
    for (const char* broken : {"", "{\"volume\": \"loud\"}", "[1]", "{\"volume\": 99}"}) {
        std::ofstream(file) << broken;
        Platform::Sim::SimDevice phone(device().PersistentDataPath());
        SimAudioManager next(phone);
        // A file that yields no usable number falls back to the starting index 7, while a number
        // out of range is held to the top step, so 99 becomes 15.
        EXPECT_EQ(next.GetStreamVolume(Music),
                  std::string(broken).find("99") != std::string::npos ? 15 : 7)
            << broken;
    }
}

TEST_F(VolumeTest, TheStreamKeepsASetIndexWithinItsRange) {
    const std::vector<std::pair<int, int>> cases = {{-5, 0}, {0, 0}, {9, 9}, {15, 15}, {40, 15}};
    for (auto [set, kept] : cases) {
        manager.SetStreamVolume(Music, set, 0);
        EXPECT_EQ(Index(), kept) << set;
    }
    // This is the first set to carry the flag; the sets in the loop passed 0, so exactly one panel
    // request is counted.
    manager.SetStreamVolume(Music, 4, IAudioManager::FlagShowUi);
    EXPECT_EQ(manager.PanelShows(), 1);
    EXPECT_TRUE(world().Logged("[SimAudioManager] media volume 4/15"));
    EXPECT_FALSE(world().Logged("volume panel")) << "no panel is drawn here, so none is claimed";
    // With a panel to draw, every set that asks shows it, a step that stays too.
    std::vector<std::pair<int, int>> drawn;
    manager.SetPanelPresenter([&](int index, int max) { drawn.emplace_back(index, max); });
    manager.SetStreamVolume(Music, 5, IAudioManager::FlagShowUi);
    manager.SetStreamVolume(Music, 5, IAudioManager::FlagShowUi);
    manager.SetStreamVolume(Music, 9, 0);
    // The repeated 5 is presented twice although nothing moved, and the unflagged 9 not at all.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{5, 15}, {5, 15}}));
    // The presenter refers to the local `drawn`, while the manager outlives the test body, so it
    // is removed here.
    manager.SetPanelPresenter(nullptr);
    // A known index is set so that the refused stream below can be shown to leave it alone.
    manager.SetStreamVolume(Music, 4, 0);
    // Streams the device does not simulate are refused without touching the media stream.
    EXPECT_EQ(manager.GetStreamMaxVolume(2), 0);
    manager.SetStreamVolume(2, 3, 0);
    EXPECT_EQ(Index(), 4);
    EXPECT_TRUE(world().Logged("no stream 2"));
}

TEST_F(VolumeTest, TheOutputGainListenerHearsEveryChange) {
    std::vector<float> gains;
    // Installing the listener calls it at once with the current gain. That makes three calls in
    // all: index 7 on installation, then 15, then 0.
    manager.SetOutputGainListener([&](float g) { gains.push_back(g); });
    manager.SetStreamVolume(Music, 15, 0);
    manager.SetStreamVolume(Music, 15, 0);  // no change, no call
    Device("volume", "0");
    ASSERT_EQ(gains.size(), 3u);
    EXPECT_FLOAT_EQ(gains[0], SimAudioManager::GainForIndex(7));
    EXPECT_FLOAT_EQ(gains[1], 1.0f);
    EXPECT_FLOAT_EQ(gains[2], 0.0f);
    // Gain rises strictly with the index, so no two steps sound the same.
    for (int i = 1; i <= 15; ++i) {
        EXPECT_GT(SimAudioManager::GainForIndex(i), SimAudioManager::GainForIndex(i - 1));
    }
}

TEST_F(VolumeTest, TheNativeServiceReadsAndSetsTheMusicStream) {
    AndroidNativeVolumeService native;
    EXPECT_FLOAT_EQ(native.GetSystemVolume(), 7.0f / 15.0f);
    EXPECT_EQ(AndroidNativeVolumeService::STREAMMUSIC, Music);

    struct Case {
        float value;
        int index;
    };
    // The native service multiplies by 15 and drops the fraction: 7/15 + 0.1 is 8.5 steps and
    // lands on 8. The largest float overflows when multiplied, yet must still end at the top step.
    const float seven = 7.0f / 15.0f;
    const std::vector<Case> cases = {
        {seven + 0.1f, 8},  // 8.5 truncated
        {seven - 0.1f, 5},  // 5.5 truncated
        {1.0f, 15},
        {0.0f, 0},
        {1.5f, 15},   // held by the stream
        {-0.2f, 0},   // -3 held by the stream
        {0.99f, 14},  // 14.85
        {std::numeric_limits<float>::max(), 15},
        {-std::numeric_limits<float>::max(), 0},
    };
    for (const Case& c : cases) {
        // Each case starts again from 7 with no flag, so the panel count below comes from the
        // service's sets alone.
        manager.SetStreamVolume(Music, 7, 0);
        native.SetSystemVolume(c.value);
        EXPECT_EQ(Index(), c.index) << c.value;
    }
    EXPECT_EQ(manager.PanelShows(), static_cast<int>(cases.size())) << "each set shows the panel";
    // Not a volume at all: ignored with a warning.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        // Starting from 7 tells an ignored value apart from one held to either end of the range.
        manager.SetStreamVolume(Music, 7, 0);
        native.SetSystemVolume(bad);
        EXPECT_EQ(Index(), 7) << bad;
    }
    EXPECT_EQ(world().CountLogged("Android Audio Manager successfully set up"), 1)
        << "the manager is kept";
}

TEST_F(VolumeTest, WritingBackWhatWasReadKeepsEveryStep) {
    AndroidNativeVolumeService native;
    for (int i = 0; i <= 15; ++i) {
        manager.SetStreamVolume(Music, i, 0);
        // Because the fraction is dropped, i / 15 * 15 coming out just under i would lose a step,
        // so every index is tried.
        native.SetSystemVolume(native.GetSystemVolume());
        EXPECT_EQ(Index(), i);
    }
}

TEST_F(VolumeTest, WithoutAnAudioManagerEachUseAsksAgain) {
    Platform::Services::SetAudioManager(nullptr);
    AndroidNativeVolumeService native;
    EXPECT_EQ(native.GetSystemVolume(), 0.0f);
    native.SetSystemVolume(0.5f);
    // The read and the write each log a failed lookup, which shows that a miss is not remembered.
    EXPECT_EQ(world().CountLogged("[AndroidNativeVolumeService] Could not read Audio Manager"), 2);
    // The same service object picks up a manager installed after its first use.
    Platform::Services::SetAudioManager(&manager);
    EXPECT_FLOAT_EQ(native.GetSystemVolume(), 7.0f / 15.0f);
    EXPECT_TRUE(world().Logged("Android Audio Manager successfully set up"));
}

TEST_F(VolumeTest, TheVolumeServiceGoesThroughTheDevice) {
    MakeServices("");
    EXPECT_EQ(locator->GetService<Core::Services::SystemVolumeControllService>(), volume);
    ASSERT_TRUE(volume->HasNativeAccess());
    EXPECT_FLOAT_EQ(volume->GetSystemVolume(), 7.0f / 15.0f);
    // The sum is 8.5 steps, truncated to 8.
    volume->SetSystemVolume(volume->GetSystemVolume() + 0.1f);
    EXPECT_EQ(Index(), 8);
    // The change is made at the device, so reading 2/15 shows that the service does not answer
    // from a value it kept.
    Device("volume", "2");
    EXPECT_FLOAT_EQ(volume->GetSystemVolume(), 2.0f / 15.0f) << "the volume keys are seen";
}

TEST_F(VolumeTest, WithoutNativeAccessTheVolumeServiceKeepsItsOwnValue) {
    // The manager is taken away before the services are made, so they start with none to find.
    Platform::Services::SetAudioManager(nullptr);
    MakeServices("");
    EXPECT_FALSE(volume->HasNativeAccess());
    EXPECT_FLOAT_EQ(volume->GetSystemVolume(), 1.0f);
    // Values are held to 0..1, and NaN is ignored. The order matters: the last case expects the
    // 0.7 left by the one before it.
    const std::vector<std::pair<float, float>> cases = {
        {0.3f, 0.3f}, {1.4f, 1.0f}, {-1.0f, 0.0f}, {0.7f, 0.7f}, {std::nanf(""), 0.7f}};
    for (auto [set, got] : cases) {
        volume->SetSystemVolume(set);
        EXPECT_FLOAT_EQ(volume->GetSystemVolume(), got) << set;
    }
    EXPECT_EQ(Index(), 7) << "the device is not touched";
}

// The device volume reaches the engine's output through the link, so it is heard, and the
// app's own master volume stays a separate stage.
class HeardVolumeTest : public VolumeTest {
protected:
    HeardVolumeTest() : link(audio()) {
        link.AttachTo(world().runtime());
        // The listener is called on installation, so the link starts with the gain of index 7
        // before the tone plays.
        manager.SetOutputGainListener([this](float g) { link.SetDeviceGain(g); });
        MakeServices("");
        tone = sound->PlayClip(
            std::make_shared<Engine::AudioClip>("Level", 1, Rate, Constant(0.5f, 1.0)), true);
        Frames(2);
    }
    // The listener uses `link`, which is destroyed before the base class's `manager`, so it must
    // be removed first.
    ~HeardVolumeTest() override { manager.SetOutputGainListener(nullptr); }

    /// The level of the last frame after letting a gain change settle for one.
    double Heard() {
        Frames(2);
        return Rms(Last(1));
    }

    OutputVolumeLink link;
    Engine::Handle<Engine::AudioSource> tone;
};

TEST_F(HeardVolumeTest, MovingTheDeviceVolumeIsHeard) {
    // The RMS of a constant 0.5 is 0.5, so the level heard is simply 0.5 times the gains applied
    // to it.
    EXPECT_NEAR(Heard(), 0.5 * SimAudioManager::GainForIndex(7), 1e-4);
    Device("volume", "15");
    EXPECT_NEAR(Heard(), 0.5, 1e-4);
    volume->SetSystemVolume(0.0f);
    EXPECT_EQ(Index(), 0);
    // The first frame may still carry the gain change, so only the second is required to be
    // exactly zero.
    Frames(2);
    EXPECT_TRUE(Silent(Last(1)));
    volume->SetSystemVolume(10.0f / 15.0f);
    EXPECT_NEAR(Heard(), 0.5 * SimAudioManager::GainForIndex(10), 1e-4);
}

TEST_F(HeardVolumeTest, TheAppsMasterVolumeStaysItsOwnStage) {
    Device("volume", "12");
    const float device = SimAudioManager::GainForIndex(12);
    // Code that knows nothing of the link mutes and restores the engine's master volume.
    audio().SetMasterVolume(0.0f);
    // The link is attached to the runtime, so a frame is run before expecting it to have taken up
    // a master volume set without it.
    Frames(1);
    EXPECT_FLOAT_EQ(link.AppVolume(), 0.0f);
    Device("volume", "15");
    Frames(2);
    EXPECT_TRUE(Silent(Last(1))) << "the app stays muted whatever the device does";
    Device("volume", "12");
    audio().SetMasterVolume(1.0f);
    EXPECT_NEAR(Heard(), 0.5 * device, 1e-4) << "the device stage is put back";
    // The engine's master volume holds the product of both stages, here an app volume of 1 times
    // the device gain.
    EXPECT_FLOAT_EQ(audio().MasterVolume(), device);
    link.SetAppVolume(0.5f);
    // The tone's 0.5 times the app's 0.5 leaves 0.25 before the device gain.
    EXPECT_NEAR(Heard(), 0.25 * device, 1e-4);
}

}  // namespace
}  // namespace Velvik::Testing
