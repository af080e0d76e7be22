/*
 * Runs the consent flow through the ad controller against the simulated consent SDK. Device keys
 * first set the region, the stored answer, the user's answer and any error. ManualInitialization
 * then starts the controller, which waits for consent and goes on to the ads SDK only if ads are
 * allowed. The table covers the outcomes of a first run, and the tests after it cover when the
 * flow starts, answers pressed on screen and the privacy options.
 */
#include <string>

#include "ads/AdmobController.h"
#include "ads/UMPController.h"
#include "engine/core/GameObject.h"
#include "tests/ads/AdsFixture.h"

namespace Ads::Testing {
namespace {

// Matches by substring and counts each entry once, so a call is found whatever arguments follow
// its name.
int Count(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    for (const auto& c : calls) {
        n += c.find(call) != std::string::npos ? 1 : 0;
    }
    return n;
}

// The four strings after the name are device key values applied before the start. The remaining
// fields are what the run must end with.
struct ConsentCase {
    const char* name;
    const char* region;
    const char* stored;
    const char* answer;
    const char* error;
    bool allowed;
    int formsShown;
    int formsLoaded;
    bool privacyOptions;
    const char* logged;
};

class ConsentFlowTest : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlowTest, AllowsAdsOnlyWhenConsentDoes) {
    const ConsentCase& c = GetParam();
    Device("consent.region", c.region);
    Device("consent.stored", c.stored);
    Device("consent.answer", c.answer);
    Device("consent.error", c.error);
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    // A fixed time rather than a wait for initialisation, because the refused and failed cases
    // never initialise and must be given the same chance to go wrong.
    Seconds(3);
    EXPECT_EQ(Controller()->IsInitialized(), c.allowed);
    ASSERT_TRUE(Ump());
    EXPECT_EQ(Ump()->CanRequestAds(), c.allowed);
    EXPECT_EQ(Ump()->CanChangePrivacyOptions(), c.privacyOptions);
    EXPECT_EQ(Count(consent->Calls(), "consent show-form"), c.formsShown);
    EXPECT_EQ(Count(consent->Calls(), "consent load-form"), c.formsLoaded);
    // Not one ads SDK call before consent allows ads.
    EXPECT_EQ(ads->Calls().empty(), !c.allowed);
    if (c.allowed) {
        EXPECT_LT(LogIndex("Can continue initialize Ads"), LogIndex("sdk: ads"));
    }
    EXPECT_GE(LogIndex(c.logged), 0) << c.logged;
}

// Loads can outnumber shows: after the user answers, a second form is loaded, giving 1 shown and 2
// loaded, while a stored answer gives 0 and 1. Obtained means that an answer exists, not that it
// was yes, so StoredRefusal logs it and still gets no ads. The three error rows each stop one step
// later: no load at all, then a load without a show, then a load and a show. None of them offers
// privacy options.
INSTANTIATE_TEST_SUITE_P(
    Flows, ConsentFlowTest,
    ::testing::Values(ConsentCase{"NotRequired", "notrequired", "none", "wait", "none", true, 0, 0,
                                  false, "Consent status: NotRequired"},
                      ConsentCase{"RequiredThenObtained", "required", "none", "consent", "none",
                                  true, 1, 2, true, "Consent status: Required"},
                      ConsentCase{"RequiredThenDenied", "required", "none", "deny", "none", false,
                                  1, 2, true, "Simulated consent form answered: deny"},
                      ConsentCase{"StoredConsent", "required", "consent", "wait", "none", true, 0,
                                  1, true, "Consent status: Obtained"},
                      ConsentCase{"StoredRefusal", "required", "deny", "wait", "none", false, 0, 1,
                                  true, "Consent status: Obtained"},
                      ConsentCase{"UpdateError", "required", "none", "consent", "update", false, 0,
                                  0, false, "Consent information update failed"},
                      ConsentCase{"FormLoadError", "required", "none", "consent", "load", false, 0,
                                  1, false, "Consent form load failed"},
                      ConsentCase{"FormShowError", "required", "none", "consent", "show", false, 1,
                                  1, false, "Consent form show failed"}),
    [](const auto& info) { return std::string(info.param.name); });

class UMPControllerTest : public AdsFixture {};

TEST_F(UMPControllerTest, TheFlowStartsWhenTheControllerWaitsAndOnlyOnce) {
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(Ump());
    // The consent controller exists right after the request, but its flow must not begin until the
    // controller has reached its waiting state, which the log order below confirms.
    EXPECT_EQ(CountLogged("START PRIVACY INITIALIZATION"), 0);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    EXPECT_LT(LogIndex("PREINIT"), LogIndex("START PRIVACY INITIALIZATION"));
    // Both ways of starting are tried again after initialisation, and ten frames give a wrongly
    // repeated flow time to show up in the counts.
    Ump()->InitializeInAds();
    Controller()->ManualInitialization();
    Frames(10);
    EXPECT_EQ(CountLogged("START PRIVACY INITIALIZATION"), 1);
    EXPECT_EQ(Count(consent->Calls(), "consent update"), 1);
}

TEST_F(UMPControllerTest, CalledWhileTheControllerWaitsTheFlowStartsAtOnce) {
    StartScene("TestAds");
    Frames(1);
    // A consent controller that exists before the first attempt is not started by it.
    UMPController* ump = Engine::GameObject::Create("UMPController")->AddComponent<UMPController>();
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsWaitInitialized(); }, 2));
    EXPECT_EQ(CountLogged("START PRIVACY INITIALIZATION"), 0);
    // No frame is stepped between the two counts, so going from 0 to 1 proves that the flow starts
    // inside this call.
    ump->InitializeInAds();
    EXPECT_EQ(CountLogged("START PRIVACY INITIALIZATION"), 1);
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 2));
}

TEST_F(UMPControllerTest, TheUserAnswersTheFormOnScreen) {
    Device("consent.region", "required");
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    Seconds(1);
    // The region requires consent and no answer is configured, so the controller is held here
    // until the button is pressed.
    EXPECT_TRUE(Controller()->IsWaitInitialized());
    ASSERT_TRUE(Press("ConsentAgreeButton"));
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 1));
    EXPECT_EQ(consent->GetStored(), Platform::Sim::SimConsentSdk::Stored::Consent);
}

TEST_F(UMPControllerTest, WithdrawingInThePrivacyOptionsShowsTheConsentFormAgain) {
    Device("consent.region", "required");
    Device("consent.stored", "consent");
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    ASSERT_TRUE(Ump()->CanChangePrivacyOptions());
    Ump()->OnShowPrivacyOptionsForm();
    Frames(2);
    EXPECT_GE(LogIndex("Showing privacy options form."), 0);
    ASSERT_TRUE(Press("PrivacyWithdrawButton"));
    // The consent form is polled for because it does not have to be there in the same frame as the
    // press.
    ASSERT_TRUE(RunUntil([&] { return world->runtime().FindObject("ConsentForm") != nullptr; }, 1));
    ASSERT_TRUE(Press("ConsentDenyButton"));
    Frames(5);
    EXPECT_EQ(consent->GetStored(), Platform::Sim::SimConsentSdk::Stored::Deny);
    // Refusing does not close the way back: the user can still reopen the options and change the
    // answer.
    EXPECT_TRUE(Ump()->CanChangePrivacyOptions());
}

TEST_F(UMPControllerTest, APrivacyFormErrorIsLoggedAndTheFormReloads) {
    Device("consent.region", "required");
    Device("consent.stored", "consent");
    StartScene("TestAds");
    Frames(1);
    Controller()->ManualInitialization();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsInitialized(); }, 3));
    // Counted after initialisation as a baseline, so the check below sees only the reload that the
    // failed form causes.
    const int loads = Count(consent->Calls(), "consent load-form");
    // Set only now, so that the first flow runs without an error.
    Device("consent.error", "privacy");
    Ump()->OnShowPrivacyOptionsForm();
    Frames(3);
    EXPECT_GE(LogIndex("Error showing privacy options form with error: "), 0);
    EXPECT_EQ(Count(consent->Calls(), "consent load-form"), loads + 1);
}

}  // namespace
}  // namespace Ads::Testing
