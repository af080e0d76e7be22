/*
 * Drives the ad controller against simulated network, ads and consent SDKs, and checks what it
 * logs, which SDK calls it makes and which callbacks it runs. Tests usually start a scene, step
 * one frame, call ManualInitialization and then step frames until a state is reached, since the
 * connection check and ad loads finish in later frames. Rewarded callbacks append their names to a
 * vector, so one comparison covers their order, their number and the absence of others. Device
 * settings are made before the step they are meant to influence.
 */
#include <string>
#include <vector>

#include "ads/AdmobBannerController.h"
#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "ads/AdsStaticData.h"
#include "ads/UMPController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

// Matches a substring of a recorded call, so a command can be given without its trailing
// arguments. It looks at everything recorded so far, and says nothing about order or how often a
// call was made.
bool Called(const Platform::Sim::SimAdsSdk& sdk, const std::string& call) {
    for (const auto& c : sdk.Calls()) {
        if (c.find(call) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class AdmobControllerTest : public AdsFixture {
protected:
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test runs on.
    void Initialise() {
        StartScene("TestAds");
        Frames(1);
        Controller()->ManualInitialization();
        ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    }
    // The controller can report itself initialised before a video is loaded, as loads take a
    // simulated 0.1 s. Tests that need a video in hand at the request wait here first.
    void WaitForRewardedAd() {
        ASSERT_TRUE(RunUntil([&] { return Controller()->RewardedAds()->HasLoadedAd(); }, 2));
    }
    /// Asks for a rewarded video whose callbacks append their names to `answers`.
    void Request(std::vector<std::string>& answers) {
        // The callbacks hold `answers` by reference, so the vector must outlive the last of them.
        Controller()->ShowRewardedVideo(
            [&] { answers.push_back("any"); }, [&] { answers.push_back("success"); },
            [&] { answers.push_back("failed"); }, [&] { answers.push_back("skipped"); });
    }
};

TEST_F(AdmobControllerTest, TwoCallsInOneFrameStartOneConnectionCheck) {
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    Controller()->ManualInitialization();
    // No frame has been stepped yet, so the second call must have been turned away at once, while
    // the first check was still pending.
    EXPECT_EQ(CountLogged("START FORCE CHECK"), 1);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    EXPECT_EQ(CountLogged("PREINIT"), 1);
    EXPECT_EQ(CountLogged("Ads Initialized"), 1);
}

TEST_F(AdmobControllerTest, TwoTimeoutsThenAnAnswerStartThePreinitialisationOnce) {
    StartScene("TestAds");
    Frames(1);
    Device("network.latency", "never");
    Controller()->ManualInitialization();
    // Attempts of 0.5 s: the first two time out, the third starts after the host answers again.
    Seconds(0.75);
    // At 0.75 s the second attempt, running from 0.5 to 1.0 s, is still under way. The new latency
    // therefore serves only the third.
    Device("network.latency", "0.05");
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    EXPECT_EQ(CountLogged("PREINIT"), 1);
    // Once initialised, a reconnection starts nothing.
    const int checks = CountLogged("START FORCE CHECK");
    Controller()->OnInternetConnected();
    Frames(30);
    EXPECT_EQ(CountLogged("START FORCE CHECK"), checks);
    EXPECT_EQ(CountLogged("PREINIT"), 1);
}

TEST_F(AdmobControllerTest, OfflineStartCallsNoSdkAndInitialisesWhenTheConnectionReturns) {
    StartScene("TestAds");
    Frames(1);
    Device("network", "offline");
    Controller()->ManualInitialization();
    Seconds(3);
    EXPECT_FALSE(Controller()->IsInitialized());
    // Neither SDK may be touched while offline, not even to ask for consent, so both call records
    // must be empty after 3 s.
    EXPECT_TRUE(ads->Calls().empty());
    EXPECT_TRUE(consent->Calls().empty());
    Device("network", "online");
    // The monitor's loop checks every second and tells the controller.
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    EXPECT_EQ(CountLogged("PREINIT"), 1);
}

TEST_F(AdmobControllerTest, WithoutAPredicateThePreinitialisationWaits) {
    StartScene("TestAds");
    Frames(1);
    // A consent controller that never starts its flow installs no predicate.
    Engine::GameObject::Create("UMPController")->AddComponent<UMPController>();
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsWaitInitialized(); }, 2));
    // Two more seconds show that the wait is a lasting state and not merely a slow start.
    Seconds(2);
    EXPECT_TRUE(Controller()->IsWaitInitialized());
    EXPECT_FALSE(Controller()->IsInitialized());
    EXPECT_FALSE(Called(*ads, "ads initialize"));
    // Supplying a predicate that returns true is enough to release the waiting controller, with no
    // second ManualInitialization.
    Controller()->SetFuncContinueLoad([] { return true; });
    Frames(2);
    EXPECT_TRUE(Controller()->IsInitialized());
}

TEST_F(AdmobControllerTest, ARewardedRequestBeforeInitialisationOnlyFails) {
    StartScene("TestAds");
    Frames(1);
    std::vector<std::string> answers;
    Request(answers);
    // The failure is reported inside the call, before any frame runs, and "any" is not sent. The
    // check a second later catches a late or repeated answer.
    EXPECT_EQ(answers, std::vector<std::string>{"failed"});
    Seconds(1);
    EXPECT_EQ(answers, std::vector<std::string>{"failed"});
}

struct RewardedCase {
    const char* name;
    const char* fill;
    const char* result;
    // The complete expected sequence; an extra or missing callback fails the case too.
    std::vector<std::string> answers;
    bool paced;  // recorded as a shown ad
};

class RewardedOutcomeTest : public AdmobControllerTest,
                            public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcomeTest, AnswersOnceInTheCallersOrder) {
    const RewardedCase& c = GetParam();
    // Fill and result must be set before Initialise, because the first video may be loaded during
    // the start-up.
    Device("ads.fill", c.fill);
    Device("ads.result", c.result);
    Initialise();
    Seconds(0.5);
    std::vector<std::string> answers;
    Request(answers);
    bool stoppedTime = false;
    RunUntil(
        [&] {
            // Sampled before each frame and latched, because time may be running again by the time
            // the answer arrives. Pause and IsShowing must hold in the same frame to count.
            stoppedTime =
                stoppedTime || (Controller()->IsShowing() && Engine::Time::TimeScale() == 0);
            return !answers.empty();
        },
        3);
    Seconds(1);
    EXPECT_EQ(answers, c.answers);
    // Only a video that loads and is presented stops time. NoFill has the result "reward" but fill
    // "no", so false is expected, while ClosedEarly expects true.
    EXPECT_EQ(stoppedTime, std::string(c.result) != "fail" && std::string(c.fill) == "yes");
    EXPECT_FALSE(Controller()->IsShowing());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    // Being on screen is not enough to start the pacing: ClosedEarly stops time yet leaves the
    // next ad unblocked, and only Watched blocks it.
    EXPECT_EQ(Controller()->IsAdBlocked(), c.paced);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedOutcomeTest,
    ::testing::Values(RewardedCase{"Watched", "yes", "reward", {"any", "success"}, true},
                      RewardedCase{"ClosedEarly", "yes", "skip", {"any", "skipped"}, false},
                      RewardedCase{"FailsToPresent", "yes", "fail", {"any", "failed"}, false},
                      RewardedCase{"NoFill", "no", "reward", {"any", "failed"}, false},
                      RewardedCase{"LoadError", "error", "reward", {"any", "failed"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobControllerTest, ASecondRequestWhileOneIsOnScreenIsIgnored) {
    // With "wait" the ad stays up until its close button is pressed, so the test decides when it
    // ends.
    Device("ads.result", "wait");
    Initialise();
    WaitForRewardedAd();
    std::vector<std::string> first, second;
    Request(first);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsShowing(); }, 1));
    Request(second);
    Seconds(0.2);
    ASSERT_TRUE(Press("AdCloseButton"));  // before the countdown ran out
    ASSERT_TRUE(RunUntil([&] { return !first.empty(); }, 1));
    Seconds(1);
    EXPECT_EQ(first, (std::vector<std::string>{"any", "skipped"}));
    // The ignored request gets no callback at all, not even "failed", so a caller cannot count on
    // an answer here.
    EXPECT_TRUE(second.empty());
    // Answered: the next request is taken, here watched to the end.
    WaitForRewardedAd();
    std::vector<std::string> third;
    Request(third);
    // The countdown is 1 s, so closing after 1.2 s earns the reward, where closing after 0.2 s
    // above gave "skipped".
    Seconds(1.2);
    ASSERT_TRUE(Press("AdCloseButton"));
    ASSERT_TRUE(RunUntil([&] { return !third.empty(); }, 1));
    EXPECT_EQ(third, (std::vector<std::string>{"any", "success"}));
}

struct PacingCase {
    const char* name;
    int pressesBefore;  // during the 20 s after the ad
    int pressesAfter;
    bool blockedAtEnd;
};

class PacingTest : public AdmobControllerTest, public ::testing::WithParamInterface<PacingCase> {};

// Both conditions must be met, in either order: presses made during the 20 s count as much as
// later ones. CheckAdsTime reports the time alone, IsAdBlocked the two together.
TEST_P(PacingTest, AnAdHoldsTheNextFor20SecondsAndTwoPresses) {
    const PacingCase& c = GetParam();
    Initialise();
    // The first paced ad is held back by nothing.
    EXPECT_TRUE(Controller()->CheckAdsTime());
    EXPECT_FALSE(Controller()->IsAdBlocked());
    Seconds(0.5);
    Controller()->ShowInterstitial(InterstitialType::Interstitial);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsShowing(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !Controller()->IsShowing(); }, 3));
    Frames(1);
    const double closedAt = Engine::Time::TimeSinceStart();
    EXPECT_TRUE(Controller()->IsAdBlocked());
    for (int i = 0; i < c.pressesBefore; ++i) {
        Tap();
    }
    // Each Tap takes two frames, so the time already used is subtracted. Every case then stands at
    // about 19.5 s after closing, and the 0.6 s below carries it to 20.1 s, just past the limit.
    Seconds(19.5 - (Engine::Time::TimeSinceStart() - closedAt));
    EXPECT_FALSE(Controller()->CheckAdsTime());
    // Holds for BothBefore as well: two presses do not shorten the 20 s.
    EXPECT_TRUE(Controller()->IsAdBlocked());
    Seconds(0.6);
    EXPECT_TRUE(Controller()->CheckAdsTime());
    for (int i = 0; i < c.pressesAfter; ++i) {
        Tap();
    }
    EXPECT_EQ(Controller()->IsAdBlocked(), c.blockedAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Presses, PacingTest,
                         ::testing::Values(PacingCase{"BothBefore", 2, 0, false},
                                           PacingCase{"BothAfter", 0, 2, false},
                                           PacingCase{"OneEach", 1, 1, false},
                                           PacingCase{"OnlyOne", 1, 0, true},
                                           PacingCase{"None", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobControllerTest, DisablingAdsRemovesTheBannerAndPacedAdsButNotTheRewardedVideo) {
    Initialise();
    Seconds(0.5);
    // Makes sure a banner exists first, so that the destroy call checked below has something to
    // remove.
    ASSERT_TRUE(Called(*ads, "ads banner create test/banner"));
    AdsStaticData::DisableAds();
    // No frame is stepped after DisableAds, so the flag, the banner's removal and its zero height
    // must all take effect within the call.
    EXPECT_FALSE(Controller()->IsEnabled());
    EXPECT_TRUE(Called(*ads, "ads banner destroy"));
    EXPECT_EQ(Controller()->BannerController()->AdBannerHeight(), 0);
    Controller()->ShowInterstitial(InterstitialType::Interstitial);
    Controller()->ShowAppOpenAds();
    Frames(5);
    EXPECT_FALSE(Called(*ads, "ads show interstitial"));
    EXPECT_FALSE(Called(*ads, "ads show app-open"));
    std::vector<std::string> answers;
    Request(answers);
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 3));
    EXPECT_EQ(answers, (std::vector<std::string>{"any", "success"}));
}

TEST_F(AdmobControllerTest, ASecondControllerDestroysItself) {
    StartScene("TestAds");
    Frames(1);
    AdmobController* first = Controller();
    Engine::Handle<Engine::GameObject> second = Engine::GameObject::Create("Second");
    second->AddComponent<AdmobController>();
    Frames(1);
    // The handle turns false once its object is destroyed, so the whole GameObject goes and not
    // just the extra component. Both instance accessors must keep pointing at the first
    // controller.
    EXPECT_FALSE(second);
    EXPECT_EQ(Controller(), first);
    EXPECT_EQ(Gigglewick::IRewardedVideoShower::Instance(), first);
}

TEST_F(AdmobControllerTest, AShownAdStopsGameTimeAndMutesUntilItCloses) {
    Initialise();
    WaitForRewardedAd();
    const double before = Engine::Time::TimeSinceStart();
    std::vector<std::string> answers;
    Request(answers);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsShowing(); }, 1));
    const double shownAt = Engine::Time::TimeSinceStart();
    Seconds(0.5);
    // Frames go on for half a second while TimeSinceStart stands still. Exact equality is right
    // here, as a time scale of 0 adds nothing.
    EXPECT_EQ(Engine::Time::TimeSinceStart(), shownAt);
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 2));
    EXPECT_GT(Engine::Time::TimeSinceStart(), shownAt);
    // The ad's countdown alone lasts 1 s, so a total below 0.5 s shows that its time was left out
    // of game time.
    EXPECT_LT(Engine::Time::TimeSinceStart() - before, 0.5);
}

}  // namespace
}  // namespace Ads::Testing
