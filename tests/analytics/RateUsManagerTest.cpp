/*
 * Checks how long the game waits between rating requests and what the review sheet does once it is
 * open. StartManager sets the stored RateUsShown flag before it asks for the manager, because that
 * flag picks the first wait: 60 s when no earlier run asked, 240 s when one did. The tests then
 * move game time on, call ShowRateUs and look for the ReviewFlow object and the log lines, with
 * Tap pressing the sheet's buttons.
 */
#include <gtest/gtest.h>

#include "analytics/RateUsManager.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace Gigglewick::Testing {
namespace {

using Common::BaseLogic::RateUsManager;
using Velvik::Core::Services::DataService;
using Velvik::Core::Services::ServiceLocator;

class RateUsManagerTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
        // The data service is a child of the locator's object and has its fields before
        // ServiceLocator is added, so it is in place when the locator starts.
        data = Engine::GameObject::Create("Data", root)->AddComponent<DataService>();
        Author(*data,
               {{"_profileName", "RateUs"}, {"_defaultProfile", "profiles/DefaultProfile.json"}});
        root->AddComponent<ServiceLocator>();
    }
    /// The manager as the main scene starts it, after an earlier run asked (or not).
    RateUsManager* StartManager(bool askedBefore) {
        data->Data().IternalData.RateUsShown = askedBefore;
        RateUsManager* manager = RateUsManager::Instance();
        Frames(1);
        return manager;
    }
    // Looked up afresh each time, since the sheet is destroyed on closing; null means that none is
    // open.
    Engine::GameObject* ReviewFlow() { return world->runtime().FindObject("ReviewFlow"); }
    // A failed ASSERT leaves only this helper, which must return void for that; the calling test
    // goes on.
    void Tap(const std::string& path) {
        Engine::GameObject* flow = ReviewFlow();
        ASSERT_NE(flow, nullptr);
        Engine::GameObject* target = flow->Find(path);
        ASSERT_NE(target, nullptr) << path;
        target->GetComponent<Engine::Button>()->Press();
    }

    DataService* data = nullptr;
};

TEST_F(RateUsManagerTest, TheFirstWaitDependsOnAnEarlierRequest) {
    struct Case {
        bool askedBefore;
        double wait;
    };
    for (Case c : {Case{false, 60}, Case{true, 240}}) {
        SCOPED_TRACE(c.askedBefore ? "asked in an earlier run" : "never asked");
        RateUsManager* manager = StartManager(c.askedBefore);
        manager->ShowRateUs();
        Seconds(c.wait - 1);
        manager->ShowRateUs();
        Frames(30);
        EXPECT_EQ(ReviewFlow(), nullptr) << "not before the wait";
        EXPECT_FALSE(manager->IsDisplayInSession);
        // For the 60 s case, 59 s plus 30 frames (half a second) stay below the wait, and a
        // further 1.1 s brings the total to about 60.6 s.
        Seconds(1.1);
        EXPECT_TRUE(manager->CheckShowTime());
        // Removed so that the next round's Instance makes a new manager, which reads the other
        // flag value. The frame lets the removal take effect.
        Engine::Destroy(&manager->GetGameObject());
        Frames(1);
    }
}

TEST_F(RateUsManagerTest, TenSecondsBeforeTheEndTheTimeLeftIsLogged) {
    RateUsManager* manager = StartManager(false);
    Frames(59);  // 1 s of game time: whole seconds from here on
    manager->Init(true);
    // The wait counts from Init, so 50 of its 60 seconds are used up and 10 are left.
    Seconds(50);
    EXPECT_FALSE(manager->CheckShowTime());
    EXPECT_TRUE(Logged("WAITING RATE US FOR: 10 seconds"));
}

TEST_F(RateUsManagerTest, ARequestShowsTheFlowAndStartsTheLongerWait) {
    RateUsManager* manager = StartManager(false);
    Seconds(61);
    manager->ShowRateUs();
    EXPECT_TRUE(Logged("Show RATE US"));
    EXPECT_TRUE(data->Data().IternalData.RateUsShown);
    EXPECT_TRUE(manager->IsDisplayInSession);
    // No game time passes between the request and this check, so the stored time equals the
    // current one.
    EXPECT_FLOAT_EQ(manager->LastShowingTime(), static_cast<float>(Engine::Time::TimeSinceStart()));
    Seconds(0.5);
    ASSERT_NE(ReviewFlow(), nullptr);
    Tap("Sheet/ReviewCloseButton");
    Frames(2);
    EXPECT_EQ(ReviewFlow(), nullptr);
    EXPECT_TRUE(Logged("sdk: review closed"));

    // Past the first wait of 60 s but well short of 240 s, so a second request must be refused.
    Seconds(61);
    manager->ShowRateUs();
    EXPECT_EQ(CountLogged("Show RATE US"), 1) << "now 240 s between requests";
    // Brings the time since the first request to more than 241 s, just over the longer wait.
    Seconds(180);
    manager->ShowRateUs();
    EXPECT_EQ(CountLogged("Show RATE US"), 2);
}

TEST_F(RateUsManagerTest, AFailedRequestIsLoggedAndStillCounts) {
    Apply("review.result", "fail");
    RateUsManager* manager = StartManager(false);
    Seconds(61);
    manager->ShowRateUs();
    Seconds(0.5);
    EXPECT_EQ(ReviewFlow(), nullptr);
    bool loggedAsError = false;
    for (const auto& e : world->Logs()) {
        // Checks the level together with the text.
        loggedAsError |= e.level == Engine::LogLevel::Error && e.message == "ErrorRequestingFlow";
    }
    EXPECT_TRUE(loggedAsError);
    EXPECT_TRUE(data->Data().IternalData.RateUsShown);
    // About 61.5 s after the failed request: enough for the short wait, not for the long one.
    Seconds(61);
    EXPECT_FALSE(manager->CheckShowTime()) << "the 240 s wait is in force";
}

TEST_F(RateUsManagerTest, ATappedStarRatesAndClosesTheFlow) {
    RateUsManager* manager = StartManager(true);
    // The flag is set in this test, so the first wait is 240 s.
    Seconds(241);
    manager->ShowRateUs();
    Seconds(0.5);
    Tap("Sheet/Stars/Star4");
    // Nothing presses the close button here; the rating alone has to end the flow.
    Seconds(1);
    EXPECT_EQ(ReviewFlow(), nullptr);
    EXPECT_TRUE(Logged("sdk: review rated 4 stars"));
}

}  // namespace
}  // namespace Gigglewick::Testing
