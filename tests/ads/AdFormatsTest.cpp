/*
 * Drives the ad format objects against a simulated ad SDK and checks what they load, show, log and
 * report, then tests the screen-change rule on its own. The format tests build an object directly,
 * with plain hooks as its gates, and let simulated time pass so that loads are answered. Results
 * are read from the SDK's call list, the log and the hook values. An answer meant for the first
 * load must be set before the object is built, because construction starts loading. The rule tests
 * need no fixture and feed screen changes to Decide with one set of counters.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdmobAppOpenAds.h"
#include "ads/AdmobBannerController.h"
#include "ads/AdmobController.h"
#include "ads/AdmobInterstitialController.h"
#include "ads/AdmobRewardedAds.h"
#include "ads/AdmobRewardedInterstitialAds.h"
#include "ads/AppOpenAdsConfig.h"
#include "ads/RewardedInterstitialAdsConfig.h"
#include "ads/ScreenChangeListnener.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

using Controllers::AdmobAppOpenAds;
using Controllers::AdmobInterstitialController;
using Controllers::AdmobRewardedAds;
using ProjectConstants::UIScreenType;

// Matches by substring, so a call without its unit id counts the calls for all units, and
// "app-open" alone counts loads and shows together.
int Count(const Platform::Sim::SimAdsSdk& sdk, const std::string& call) {
    int n = 0;
    for (const auto& c : sdk.Calls()) {
        n += c.find(call) != std::string::npos;
    }
    return n;
}

/// The hooks a format object gets from the controller, as plain values a test sets and reads.
struct Hooks {
    bool enabled = true;
    bool blocked = false;
    bool showing = false;
    int shownAds = 0;
    // The functions capture this, so the Hooks object must stay in place and outlive the ad object
    // that holds them. A test can flip a value later and the next gate check sees it.
    std::function<bool()> IsEnabled() {
        return [this] { return enabled; };
    }
    std::function<bool()> IsBlocked() {
        return [this] { return blocked; };
    }
    std::function<void(bool)> SetShowing() {
        return [this](bool s) { showing = s; };
    }
    std::function<void()> Shown() {
        return [this] { ++shownAds; };
    }
};

class AdFormatsTest : public AdsFixture {
protected:
    // The base sets up the simulated world first; the scene needs it, and one frame then lets the
    // scene start before any ad object is made.
    void SetUp() override {
        AdsFixture::SetUp();
        StartScene("TestAds");
        Frames(1);
    }
    // Each call builds a new controller with two units, "test/inter" for the ordinary slot and
    // "test/start" for the start slot, and both begin to load at once.
    std::unique_ptr<AdmobInterstitialController> Interstitials() {
        return std::make_unique<AdmobInterstitialController>("test/inter", "test/start", nullptr,
                                                             hooks.Shown(), hooks.IsEnabled(),
                                                             hooks.IsBlocked(), hooks.SetShowing());
    }
    Hooks hooks;
};

struct ShowCase {
    const char* name;
    const char* fill;
    bool enabled;
    bool blocked;
    InterstitialType slot;
    const char* shownUnit;  // nullptr: no ad on screen
    const char* log;        // nullptr: nothing logged by Show
    int recorded;           // shown ads recorded by the call itself
};

class InterstitialShowTest : public AdFormatsTest,
                             public ::testing::WithParamInterface<ShowCase> {};

TEST_P(InterstitialShowTest, GatesInOrder) {
    const ShowCase& c = GetParam();
    // Must come before Interstitials(), whose loads take this answer.
    Device("ads.fill", c.fill);
    auto inter = Interstitials();
    Seconds(0.3);
    // The gates change only after the loads were answered, so a row tests what Show does with an
    // ad already held, not whether loading was allowed.
    hooks.enabled = c.enabled;
    hooks.blocked = c.blocked;
    // Counted before Show, so lines logged while loading do not count as Show's own.
    const int before = CountLogged("ADS: Start Interstitial");
    inter->Show(c.slot);
    // A real show records nothing inside the call, so the Start and Ordinary rows expect 0. Only
    // the Disabled row expects 1 here.
    EXPECT_EQ(hooks.shownAds, c.recorded);
    EXPECT_EQ(Count(*ads, "ads show interstitial"), c.shownUnit ? 1 : 0);
    if (c.shownUnit) {
        EXPECT_EQ(Count(*ads, std::string("ads show interstitial ") + c.shownUnit), 1);
    }
    if (c.log) {
        // The expected text and the shared prefix must first appear at the same place in the log,
        // so no other line with that prefix came before it.
        EXPECT_EQ(LogIndex(c.log), LogIndex("ADS: Start Interstitial")) << "the only such line";
        EXPECT_EQ(CountLogged("ADS: Start Interstitial"), before + 1);
    } else {
        EXPECT_EQ(CountLogged("ADS: Start Interstitial"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialShowTest,
    ::testing::Values(
        // Disabled ads record a shown ad and show none, so the pacing starts over.
        ShowCase{"Disabled", "yes", false, false, InterstitialType::Interstitial, nullptr, nullptr,
                 1},
        ShowCase{"Blocked", "yes", true, true, InterstitialType::Interstitial, nullptr, nullptr, 0},
        ShowCase{"NotLoaded", "no", true, false, InterstitialType::InterstitialStart, nullptr,
                 "ADS: Start Interstitial is null or not yet loaded.", 0},
        ShowCase{"Start", "yes", true, false, InterstitialType::InterstitialStart, "test/start",
                 "ADS: Start Interstitial Start", 0},
        ShowCase{"Ordinary", "yes", true, false, InterstitialType::Interstitial, "test/inter",
                 "ADS: Start Interstitial ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ordinary unit's loads go from 1 at construction to 2 on reconnection and 3 after its own
// show. The start unit's count stays at 1 throughout.
TEST_F(AdFormatsTest, TheStartSlotIsSpentAfterItsTurnAndTheOrdinaryOneReloads) {
    auto inter = Interstitials();
    Seconds(0.3);
    ASSERT_EQ(Count(*ads, "ads load interstitial test/inter"), 1);
    ASSERT_EQ(Count(*ads, "ads load interstitial test/start"), 1);
    inter->Show(InterstitialType::InterstitialStart);
    // Waiting for showing to turn true and then false covers one whole ad; waiting only for false
    // would pass before the ad has started.
    ASSERT_TRUE(RunUntil([&] { return hooks.showing; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hooks.showing; }, 3));
    EXPECT_EQ(hooks.shownAds, 1);
    EXPECT_EQ(Count(*ads, "ads load interstitial test/start"), 1);
    // A reconnection reloads the ordinary slot only; the start slot stays spent for the run.
    inter->OnInternetConnected();
    Seconds(0.3);
    EXPECT_EQ(Count(*ads, "ads load interstitial test/inter"), 2);
    inter->Show(InterstitialType::InterstitialStart);
    // A spent start slot answers like one that never loaded: it logs the line and shows nothing.
    EXPECT_EQ(CountLogged("ADS: Start Interstitial is null or not yet loaded."), 1);
    inter->Show(InterstitialType::Interstitial);
    ASSERT_TRUE(RunUntil([&] { return hooks.showing; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hooks.showing; }, 3));
    EXPECT_EQ(hooks.shownAds, 2);
    EXPECT_EQ(Count(*ads, "ads load interstitial test/inter"), 3);
    EXPECT_EQ(Count(*ads, "ads load interstitial test/start"), 1);
}

struct AppOpenCase {
    const char* name;
    const char* later;  // clock move after the 10:00 load
    bool shown;
};

class AppOpenTest : public AdFormatsTest, public ::testing::WithParamInterface<AppOpenCase> {};

// The clock is set before the object is built, so the load is stamped 10:00. Moving the clock
// afterwards ages the ad without running those hours in simulated time.
TEST_P(AppOpenTest, AnAdLoadedAtTenIsShownOnComingBackUntilFourHoursHavePassed) {
    Device("clock", "2027-03-01T10:00:00");
    auto config = std::make_shared<Configs::AppOpenAdsConfig>();
    config->showOnAppStateChange = true;
    AdmobAppOpenAds open("test/open", config, nullptr, hooks.Shown(), hooks.IsEnabled(),
                         hooks.IsBlocked(), hooks.SetShowing());
    Seconds(0.3);
    // One listener is registered because showOnAppStateChange is set; the start-up test below
    // leaves it off and expects none.
    ASSERT_EQ(Count(*ads, "ads app-state listen"), 1);
    Device("clock", GetParam().later);
    // Each focus change gets two frames to reach the object before the next, so the background and
    // foreground states are both seen.
    Device("focus", "lost");
    Frames(2);
    Device("focus", "back");
    Frames(2);
    EXPECT_TRUE(world->Logged("App State is Background"));
    EXPECT_TRUE(world->Logged("App State is Foreground"));
    EXPECT_EQ(Count(*ads, "ads show app-open"), GetParam().shown ? 1 : 0);
}

// The limit is exclusive: at 13:59 the ad is 3 h 59 min old and is shown, at 14:00 it is exactly
// four hours old and is not.
INSTANTIATE_TEST_SUITE_P(Times, AppOpenTest,
                         ::testing::Values(AppOpenCase{"At1359", "+3h59m", true},
                                           AppOpenCase{"At1400", "+4h", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first ad is loaded and shown by itself. Its close starts load 2, which is then held while
// the show count stays at 1 until ShowAdIfAvailable is called.
TEST_F(AdFormatsTest, ShowOnStartShowsTheFirstAdOnArrivalButNotItsReloads) {
    auto config = std::make_shared<Configs::AppOpenAdsConfig>();
    config->showOnStart = true;
    AdmobAppOpenAds open("test/open", config, nullptr, hooks.Shown(), hooks.IsEnabled(),
                         hooks.IsBlocked(), hooks.SetShowing());
    EXPECT_EQ(Count(*ads, "ads app-state listen"), 0);
    ASSERT_TRUE(RunUntil([&] { return hooks.showing; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !hooks.showing; }, 3));
    EXPECT_EQ(hooks.shownAds, 1);
    // Gives the reload time to arrive, so a show count still at 1 means the ad was held and not
    // merely late.
    Seconds(1);
    EXPECT_EQ(Count(*ads, "ads load app-open"), 2);
    EXPECT_EQ(Count(*ads, "ads show app-open"), 1);
    // The gates hold a held ad back.
    hooks.blocked = true;
    open.ShowAdIfAvailable();
    EXPECT_EQ(Count(*ads, "ads show app-open"), 1);
    hooks.blocked = false;
    open.ShowAdIfAvailable();
    EXPECT_EQ(Count(*ads, "ads show app-open"), 2);
}

TEST_F(AdFormatsTest, AnEmptyAppOpenIdLoadsNothingAndWatchesNothing) {
    auto config = std::make_shared<Configs::AppOpenAdsConfig>();
    config->showOnStart = config->showOnAppStateChange = true;
    AdmobAppOpenAds open("", config, nullptr, hooks.Shown(), hooks.IsEnabled(), hooks.IsBlocked(),
                         hooks.SetShowing());
    open.OnInternetConnected();
    Seconds(0.5);
    // One line comes from the constructor and one from OnInternetConnected.
    EXPECT_EQ(CountLogged("Admob App Open Ad: ad id is null or empty"), 2);
    EXPECT_EQ(Count(*ads, "app-open"), 0);
    EXPECT_EQ(Count(*ads, "app-state"), 0);
}

TEST_F(AdFormatsTest, FailedLoadsRetryEveryTwoSecondsOfRealTimeWhileGameTimeStands) {
    Device("ads.fill", "error");
    AdmobRewardedAds rewarded("test/reward", nullptr, Controller(), nullptr, nullptr, nullptr);
    // With game time stopped, a retry that waited on it would never come, so the counts below
    // prove that real time is used.
    Engine::Time::SetTimeScale(0);
    const double gameTime = Engine::Time::TimeSinceStart();
    // Loads fail after 0.1 s; each failure waits 2 s: loads at 0, 2.1, 4.2, 6.3 s.
    Seconds(0.3);
    EXPECT_EQ(Count(*ads, "ads load rewarded"), 1);
    // This reaches 2.3 s, just past the second load at 2.1 s. The next wait ends at 6.5 s, past
    // the loads at 4.2 and 6.3 s, which makes four.
    Seconds(2);
    EXPECT_EQ(Count(*ads, "ads load rewarded"), 2);
    Seconds(4.2);
    EXPECT_EQ(Count(*ads, "ads load rewarded"), 4);
    EXPECT_EQ(Engine::Time::TimeSinceStart(), gameTime);
    // Once the network fills again the retries stop.
    Device("ads.fill", "yes");
    // The load of 6.3 s failed at about 6.4 s, so the next starts near 8.4 s; this wait ends at 9
    // s, with the ad held.
    Seconds(2.5);
    EXPECT_TRUE(rewarded.HasLoadedAd());
    const int loads = Count(*ads, "ads load rewarded");
    // Longer than two retry waits, so a retry still running would raise the count.
    Seconds(5);
    EXPECT_EQ(Count(*ads, "ads load rewarded"), loads);
    Engine::Time::SetTimeScale(1);
}

/// How the simulated network answers a load, and the error the format then logs.
struct LoadCase {
    const char* name;
    const char* fill;
    const char* log;  // nullptr: the ad loads
};

class FullScreenLoadTest : public AdFormatsTest,
                           public ::testing::WithParamInterface<std::tuple<std::string, LoadCase>> {
protected:
    /// The format named `format`, loading as soon as it is made.
    struct Made {
        std::string logName;
        int loads;  // loads its construction starts
        // The function owns the format object through a shared pointer. Without that the object
        // would die when Make returns, before its load is answered.
        std::function<bool()> held;
    };
    Made Make(const std::string& format) {
        if (format == "Rewarded") {
            auto rewarded = std::make_shared<AdmobRewardedAds>("test/reward", nullptr, Controller(),
                                                               nullptr, nullptr, nullptr);
            return {"Rewarded ad", 1, [rewarded] { return rewarded->HasLoadedAd(); }};
        }
        if (format == "RewardedInterstitial") {
            // The config is null because these cases only load; the popup settings matter when an
            // ad is shown.
            auto inter = std::make_shared<Controllers::AdmobRewardedInterstitialAds>(
                "test/rewardinter", nullptr, Controller(), nullptr, hooks.Shown(),
                hooks.IsEnabled(), hooks.IsBlocked(), hooks.SetShowing());
            return {"Rewarded interstitial ad", 1, [inter] { return inter->HasLoadedAd(); }};
        }
        if (format == "AppOpen") {
            auto open = std::make_shared<AdmobAppOpenAds>(
                "test/open", std::make_shared<Configs::AppOpenAdsConfig>(), nullptr, hooks.Shown(),
                hooks.IsEnabled(), hooks.IsBlocked(), hooks.SetShowing());
            return {"App open ad", 1, [open] { return open->IsAdAvailable(); }};
        }
        // Any name not matched above ends here. This controller starts two loads, one for each
        // slot, so a failing network logs two errors, and the ad counts as held only when both
        // slots are loaded.
        std::shared_ptr<AdmobInterstitialController> inter = Interstitials();
        return {"Interstitial ad", 2, [inter] {
                    return inter->IsLoaded(InterstitialType::Interstitial) &&
                           inter->IsLoaded(InterstitialType::InterstitialStart);
                }};
    }
};

TEST_P(FullScreenLoadTest, AnAnswerIsLoggedByItsFormatAndOnlyAnAdIsKept) {
    const auto& [format, c] = GetParam();
    Device("ads.fill", c.fill);
    const Made made = Make(format);
    Seconds(0.3);
    // An ad is held exactly when the row expects no error. For "Interstitial" with "no", held is
    // false and the failure line appears twice.
    EXPECT_EQ(made.held(), c.log == nullptr);
    EXPECT_EQ(CountLogged(made.logName + " failed to load"), c.log ? made.loads : 0);
    if (c.log) {
        // Equal to the count of the shorter text above, so each failure line carries this error
        // and no other.
        EXPECT_EQ(CountLogged(made.logName + " failed to load with error: " + c.log), made.loads);
    }
}

// Four formats with three answers each give twelve tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenLoadTest,
    ::testing::Combine(
        ::testing::Values("Rewarded", "RewardedInterstitial", "AppOpen", "Interstitial"),
        ::testing::Values(LoadCase{"Filled", "yes", nullptr}, LoadCase{"NoFill", "no", "No fill."},
                          LoadCase{"Error", "error", "Internal error (simulated)."})),
    [](const auto& info) {
        // Joins both names, as in "AppOpenNoFill", which keeps the twelve test names distinct.
        return std::get<0>(info.param) + std::string(std::get<1>(info.param).name);
    });

/// A rewarded interstitial with the app's popup and a countdown of `seconds`.
struct RewardedInter {
    RewardedInter(IServiceHost* host, Hooks& hooks, int seconds) {
        auto authored = Engine::ConfigAsset::Load<Configs::RewardedInterstitialAdsConfig>(
            "config/RewardedInterstitialAdsConfig.json");
        // Works on a copy, so the countdown set for one test leaves the loaded asset as it was.
        config = std::make_shared<Configs::RewardedInterstitialAdsConfig>(*authored);
        config->popupTimeToShow = seconds;
        ads = std::make_unique<Controllers::AdmobRewardedInterstitialAds>(
            "test/rewardinter", config, host, nullptr, hooks.Shown(), hooks.IsEnabled(),
            hooks.IsBlocked(), hooks.SetShowing());
    }
    // The callbacks capture this and only count, so the object must live until the popup and the
    // ad are finished. Each of the three outcomes has its own counter.
    void Show() {
        ads->ShowRewardedInterstitialAd([this](const Platform::AdReward&) { ++rewards; },
                                        [this] { ++cancels; }, [this] { ++unavailable; });
    }
    std::shared_ptr<Configs::RewardedInterstitialAdsConfig> config;
    std::unique_ptr<Controllers::AdmobRewardedInterstitialAds> ads;
    int rewards = 0, cancels = 0, unavailable = 0;
};

class RewardedInterTest : public AdFormatsTest {
protected:
    // Searches by name on each call and gives null once the popup is destroyed, so tests ask again
    // instead of keeping a pointer.
    Engine::GameObject* Popup() const {
        return world->runtime().FindObject("RewardedInterAdPopup");
    }
    std::string Counter() const {
        Engine::GameObject* p = Popup();
        // With no popup the text is empty, so a comparison fails with a readable message instead
        // of following a null pointer.
        return p ? p->Find("Panel/Counter")->GetComponent<Engine::Text>()->GetText() : "";
    }
};

// Measured from Show, the label is read at 0.3, 1.3 and 2.3 s as 3, 2 and 1.
TEST_F(RewardedInterTest, TheCountdownReadsEachSecondThenShowsTheAdAndGrantsTheReward) {
    RewardedInter inter(Controller(), hooks, 3);
    Seconds(0.3);
    inter.Show();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(hooks.showing) << "the showing state waits for the countdown";
    Seconds(0.3);  // opened
    EXPECT_EQ(Counter(), "Video starts in 3...");
    Seconds(1);
    EXPECT_EQ(Counter(), "Video starts in 2...");
    Seconds(1);
    EXPECT_EQ(Counter(), "Video starts in 1...");
    EXPECT_EQ(Count(*ads, "ads show rewarded-interstitial"), 0);
    // Ends 3.6 s after Show. The next test finds that opening and closing take between 0.25 and
    // 0.45 s, so with three seconds of countdown the ad is due by 3.45 s.
    Seconds(1.3);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Count(*ads, "ads show rewarded-interstitial"), 1);
    EXPECT_TRUE(world->Logged("minFOntSize  "));
    // Both conditions are needed, because showing is also false before the ad begins.
    ASSERT_TRUE(RunUntil([&] { return !hooks.showing && hooks.shownAds == 1; }, 3));
    EXPECT_EQ(inter.rewards, 1);
    EXPECT_EQ(inter.cancels, 0);
}

// The two checks bracket the moment of the show: nothing at 0.25 s after the request, the ad at
// 0.45 s, with only the popup's own opening and closing between them.
TEST_F(RewardedInterTest, AtZeroSecondsThePopupClosesRightAfterOpeningAndShowsTheAd) {
    RewardedInter inter(Controller(), hooks, 0);
    Seconds(0.3);
    inter.Show();
    Seconds(0.25);
    EXPECT_EQ(Count(*ads, "ads show rewarded-interstitial"), 0);
    Seconds(0.2);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Count(*ads, "ads show rewarded-interstitial"), 1);
}

TEST_F(RewardedInterTest, CancellingStopsTheCountdownAndKeepsTheAdForTheNextRequest) {
    RewardedInter inter(Controller(), hooks, 5);
    Seconds(0.3);
    inter.Show();
    // Cancels 1.5 s into a countdown of five, well before the ad is due.
    Seconds(1.5);
    Engine::GameObject* cancel = Popup()->Find("Panel/CancelButton");
    cancel->GetComponent<Engine::Button>()->onClick.Raise();
    Seconds(0.3);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(inter.cancels, 1);
    // Longer than the full countdown, so one that had survived the cancel would have shown the ad
    // by now.
    Seconds(6);
    EXPECT_EQ(Count(*ads, "ads show rewarded-interstitial"), 0);
    EXPECT_TRUE(inter.ads->HasLoadedAd());
    EXPECT_FALSE(hooks.showing);
    // Blocked or disabled: no popup and no callback at all.
    hooks.blocked = true;
    inter.Show();
    EXPECT_EQ(Popup(), nullptr);
    // The sum is still the one cancel from before, which proves that the blocked request called
    // neither function.
    EXPECT_EQ(inter.cancels + inter.unavailable, 1);
}

// The empty id is reported at construction, and neither a request nor a reconnection reaches the
// SDK afterwards.
TEST_F(AdFormatsTest, ARewardedInterstitialWithoutAnIdKeepsNothingAndShowsNothing) {
    Controllers::AdmobRewardedInterstitialAds inter("", nullptr, nullptr, nullptr, hooks.Shown(),
                                                    hooks.IsEnabled(), hooks.IsBlocked(),
                                                    hooks.SetShowing());
    EXPECT_TRUE(world->Logged("Admob Rewarded Interstitial Ad: ad id is null or empty"));
    int calls = 0;
    // All three callbacks raise the same counter, so a final 0 means that none of them ran.
    inter.ShowRewardedInterstitialAd([&](const Platform::AdReward&) { ++calls; }, [&] { ++calls; },
                                     [&] { ++calls; });
    inter.OnInternetConnected();
    Seconds(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count(*ads, "rewarded-interstitial"), 0);
}

TEST_F(AdFormatsTest, TheStoredBannerHeightNeverShrinksWhileTheEventCarriesEachValue) {
    std::vector<float> events;
    Controllers::AdmobBannerController banner("test/banner", true, Controller(), nullptr,
                                              hooks.IsEnabled(),
                                              [&](float h) { events.push_back(h); });
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }, 1));
    EXPECT_TRUE(banner.IsBannerLoaded());
    EXPECT_TRUE(world->Logged("ADS: Banner LoadAd SUCCESS."));
    // The height of a loaded banner is not fixed by this test; it is only required to be positive
    // and is reused in the event list below.
    const float loaded = events.back();
    EXPECT_GT(loaded, 0);
    banner.SetAdBannerHeight(168);
    banner.SetAdBannerHeight(126);
    // After 168 and then 126 the stored height stays at 168, while the events still pass on the
    // 126.
    EXPECT_EQ(banner.AdBannerHeight(), 168);
    EXPECT_EQ(events, (std::vector<float>{loaded, 168, 126}));
    // The zone takes the largest of the value passed, the default height and the stored one.
    EXPECT_EQ(Controllers::AdmobBannerController::ZoneHeightPixels(126, 50, 480, 168), 168);
    // With nothing passed or stored the default decides: 50 dp at 480 dpi is 50 × 480 / 160 = 150
    // pixels. In the line above, 168 beats both 126 and this 150.
    EXPECT_EQ(Controllers::AdmobBannerController::ZoneHeightPixels(0, 50, 480, 0), 150);
    EXPECT_EQ(Controllers::AdmobBannerController::ZoneHeightPixels(200, 50, 480, 168), 200);
    // 50 dp at 420 dpi is 131.25 pixels; halves go to the even neighbour: 52 dp at 100 is 32.5.
    EXPECT_EQ(Controllers::AdmobBannerController::ZoneHeightPixels(0, 50, 420, 0), 131);
    EXPECT_EQ(Controllers::AdmobBannerController::ZoneHeightPixels(0, 52, 100, 0), 32);

    // Removed: hidden, destroyed, the event carries 0 and the stored height is gone.
    banner.RemoveBanner();
    EXPECT_EQ(Count(*ads, "ads banner hide"), 1);
    EXPECT_EQ(Count(*ads, "ads banner destroy"), 1);
    EXPECT_EQ(events.back(), 0);
    EXPECT_EQ(banner.AdBannerHeight(), 0);
    // With ads disabled a reconnection requests nothing.
    hooks.enabled = false;
    banner.OnInternetConnected();
    EXPECT_TRUE(world->Logged("ADS: Banner NOT REQUIRED (ads disabled)."));
    // Still the single view made at construction, so the disabled reconnection created none.
    EXPECT_EQ(Count(*ads, "ads banner create"), 1);
}

// Each reconnection creates a new view without destroying the one before, so after one
// reconnection there are two creates and no destroy.
TEST_F(AdFormatsTest, AReconnectionMakesASecondBannerViewAndLeavesTheFirst) {
    Controllers::AdmobBannerController banner("test/banner", true, Controller(), nullptr,
                                              hooks.IsEnabled(), nullptr);
    Seconds(0.3);
    banner.OnInternetConnected();
    Seconds(0.3);
    EXPECT_EQ(Count(*ads, "ads banner create test/banner"), 2);
    EXPECT_EQ(Count(*ads, "ads banner destroy"), 0);
    // A failed load is only logged.
    Device("ads.fill.banner", "error");
    banner.OnInternetConnected();
    Seconds(0.3);
    EXPECT_TRUE(world->Logged("ADS: Banner LoadAd FAILED: Internal error (simulated)."));
}

// ---- the screen-change rule

struct Visit {
    UIScreenType from, to;
    bool showAd;
    // Compared only when showAd is true; rows without an ad still have to fill it with some value.
    InterstitialType slot;
    bool rateUs, offer;
};

using Start = InterstitialType;
constexpr auto L = UIScreenType::Loading;
constexpr auto M = UIScreenType::Main;
constexpr auto C = UIScreenType::Category;
constexpr auto I = InterstitialType::Interstitial;

// One call stands for one run of the app: the counters start fresh and carry over from change to
// change, so the order of the visits matters. The trace names the index of a failing change.
void Play(int sessionNum, bool unlocked, const std::vector<Visit>& visits) {
    ScreenChangeListnener::Counters counters;
    for (size_t i = 0; i < visits.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        const Visit& v = visits[i];
        auto step = ScreenChangeListnener::Decide(counters, v.from, v.to, sessionNum, unlocked);
        EXPECT_EQ(step.showAd, v.showAd);
        if (step.showAd) {
            EXPECT_EQ(step.slot, v.slot);
        }
        EXPECT_EQ(step.rateUs, v.rateUs);
        EXPECT_EQ(step.offer, v.offer);
    }
}

// Visit 1 comes from the loading screen and takes the start slot. Each later visit adds a way out
// and a way back, so 16 visits make 31 changes.
TEST(ScreenChangeRuleTest, MainMenuVisitsAskForRatingFromTheSecondAndOfferAtTwoFiveTenFifteen) {
    std::vector<Visit> visits{{L, M, true, Start::InterstitialStart, false, false}};
    for (int visit = 2; visit <= 16; ++visit) {
        visits.push_back({M, C, true, I, false, false});
        // True for visits 2, 5, 10 and 15: the first by its own test, the others as multiples of
        // five.
        const bool offer = visit == 2 || visit % 5 == 0;
        visits.push_back({C, M, true, I, true, offer});
    }
    Play(2, false, visits);
}

TEST(ScreenChangeRuleTest, TheStartSlotHasOneTurnPerRunAndNoneOnTheFirstRun) {
    // The first run: leaving the loading screen asks for nothing, the next change for an
    // ordinary interstitial, and a later loading screen is an ordinary change too.
    Play(1, false,
         {{L, M, false, I, false, false},
          {M, C, true, I, false, false},
          {L, C, true, I, false, false}});
    // In a later run the first change away from loading takes the start slot; the second, with the
    // same counters, gets an ordinary interstitial.
    Play(3, false,
         {{L, C, true, Start::InterstitialStart, false, false}, {L, M, true, I, false, false}});
}

// Visits 2, 5 and 10 would each bring an offer with the pack locked. Unlocked, they bring none,
// while the rating request still comes from the second visit on.
TEST(ScreenChangeRuleTest, AnUnlockedPackIsNeverOffered) {
    std::vector<Visit> visits{{L, M, true, Start::InterstitialStart, false, false}};
    for (int visit = 2; visit <= 10; ++visit) {
        visits.push_back({C, M, true, I, true, false});
    }
    Play(2, true, visits);
}

}  // namespace
}  // namespace Ads::Testing
