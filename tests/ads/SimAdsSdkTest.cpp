/*
 * Exercises the simulated ads and consent SDKs directly, without the ad controller on top.
 * Settings go in through device keys, calls are then made on the SDK objects, and frames are
 * stepped because the callbacks run only as the world advances. Checks read the callback results,
 * the stored consent, the recorded calls and the log.
 */
#include <string>

#include "engine/core/Runtime.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

class SimAdsSdkTest : public AdsFixture {};

struct BadKey {
    const char* key;
    const char* value;
    const char* message;
};

// Each row is one key and value that must be refused. The row's message is a fragment, so the real
// error may say more.
class SimDeviceKeyTest : public AdsFixture, public ::testing::WithParamInterface<BadKey> {};

TEST_P(SimDeviceKeyTest, ABadValueFailsWithAMessage) {
    std::string error;
    EXPECT_FALSE(device->Apply(GetParam().key, GetParam().value, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SimDeviceKeyTest,
    ::testing::Values(BadKey{"ads.fill", "maybe", "ads.fill takes yes, no or error"},
                      BadKey{"ads.latency", "-1", "ads.latency takes seconds"},
                      BadKey{"ads.latency", "soon", "ads.latency takes seconds"},
                      BadKey{"ads.duration", "1e9", "ads.duration takes seconds"},
                      BadKey{"ads.result", "win", "ads.result takes reward, skip, fail or wait"},
                      BadKey{"consent.region", "eu", "consent.region takes required"},
                      BadKey{"consent.stored", "yes", "consent.stored takes none, consent"},
                      BadKey{"consent.answer", "maybe", "consent.answer takes consent, deny"},
                      BadKey{"consent.error", "all", "consent.error takes none, update"},
                      BadKey{"focus", "away", "focus takes lost or back"}),
    [](const auto& info) {
        // The value is part of the name because ads.latency occurs twice and test names must be
        // unique. GoogleTest accepts only letters, digits and underscores here, so ads.latency
        // with -1 becomes ads_latency__1.
        std::string name = std::string(info.param.key) + "_" + info.param.value;
        for (char& ch : name) {
            // The cast matters because std::isalnum is undefined for a negative char.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(SimAdsSdkTest, CallbacksComeInALaterFrameThanTheCall) {
    StartScene("TestNext");
    Device("ads.latency", "0");
    bool loaded = false, initialised = false, updated = false;
    ads->Initialize([&] { initialised = true; });
    ads->Load(Platform::AdFormat::Rewarded, "test/reward", {},
              [&](auto ad, auto error) { loaded = ad && !error; });
    consent->Update({}, [&](auto error) { updated = !error; });
    // A callback run inside its own call would already have set its flag. Even a latency of zero
    // must leave all three unset until the next frame.
    EXPECT_FALSE(initialised || loaded || updated);
    Frames(1);
    EXPECT_TRUE(initialised && loaded && updated);
}

TEST_F(SimAdsSdkTest, LoadsEndAsTheFillSaysAfterTheLatency) {
    StartScene("TestNext");
    Device("ads.latency", "0.5");
    struct Outcome {
        const char* fill;
        int code;  // -1: an ad
    };
    for (Outcome o :
         {Outcome{"yes", -1}, Outcome{"no", Platform::AdError::kNoFill}, Outcome{"error", 0}}) {
        Device("ads.fill", o.fill);
        // -2 stands for no callback yet. It differs from -1 for an ad and from both error codes,
        // so an early answer of any kind is caught.
        int code = -2;
        ads->Load(Platform::AdFormat::Interstitial, "test/inter", {},
                  [&](auto ad, auto error) { code = ad ? -1 : error->code; });
        // 0.45 s falls short of the 0.5 s latency and the further 0.1 s goes past it, so the two
        // checks bracket the moment the load ends.
        Seconds(0.45);
        EXPECT_EQ(code, -2) << o.fill;
        Seconds(0.1);
        EXPECT_EQ(code, o.code) << o.fill;
    }
}

TEST_F(SimAdsSdkTest, TheStoredConsentIsKeptInTheDataFolder) {
    Device("consent.stored", "deny");
    // A second SDK object on the same device shares no memory with the first, so it can know the
    // answer only from what was stored.
    Platform::Sim::SimConsentSdk again(*device);
    EXPECT_EQ(again.GetStored(), Platform::Sim::SimConsentSdk::Stored::Deny);
    Device("consent.stored", "none");
    Platform::Sim::SimConsentSdk fresh(*device);
    EXPECT_EQ(fresh.GetStored(), Platform::Sim::SimConsentSdk::Stored::None);
}

TEST_F(SimAdsSdkTest, FocusReachesTheAppStateListenersInALaterFrame) {
    StartScene("TestNext");
    std::vector<Platform::AppState> states;
    ads->AddAppStateListener([&](Platform::AppState s) { states.push_back(s); });
    Device("focus", "lost");
    EXPECT_TRUE(states.empty());
    // Stepping a frame between the two changes lets the loss arrive before the return is reported.
    Frames(1);
    Device("focus", "back");
    Frames(1);
    EXPECT_EQ(states, (std::vector<Platform::AppState>{Platform::AppState::Background,
                                                       Platform::AppState::Foreground}));
}

TEST_F(SimAdsSdkTest, EveryCallIsLoggedAsAnSdkLine) {
    StartScene("TestNext");
    ads->Initialize(nullptr);
    ads->SetRequestConfiguration({"a", "b"});
    consent->Reset();
    EXPECT_GE(LogIndex("sdk: ads initialize"), 0);
    EXPECT_GE(LogIndex("sdk: ads request-configuration 2 test devices"), 0);
    EXPECT_GE(LogIndex("sdk: consent reset"), 0);
    // The consent reset is logged but not counted here: the ads SDK records its own two calls
    // only.
    EXPECT_EQ(ads->Calls().size(), 2u);
}

}  // namespace
}  // namespace Ads::Testing
