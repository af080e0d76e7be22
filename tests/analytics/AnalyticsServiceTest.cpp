/*
 * Runs the Firebase start-up components and AnalyticsService against a simulated SDK and checks
 * the events that are sent and the lines that are logged. StartFirebase authors the initializer,
 * takes the shared FirebaseAnalytics instance and runs three frames, so that the dependency check
 * has answered before a test looks at the outcome. Apply chooses how the SDK answers, and an
 * answer that shapes the start-up has to be set before StartFirebase. Sent events are read back
 * with EventNames, everything else through the log helpers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <thread>

#include "analytics/AnalyticsService.h"
#include "analytics/FirebaseAnalytics.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace Gigglewick::Testing {
namespace {

using FirebaseAnalytics::Scripts::AnalyticsService;
using FirebaseAnalytics::Scripts::FirebaseInitializer;
using Platform::DependencyStatus;

class AnalyticsServiceTest : public AnalyticsFixture {
protected:
    /// The two start-up components of the main scene, as authored there.
    void StartFirebase(bool useRemoteConfig = true) {
        auto* object = Engine::GameObject::Create("FirebaseInitializer");
        initializer = object->AddComponent<FirebaseInitializer>();
        // Authored before any frame below runs, so the dependency answer already finds the chosen
        // value.
        Author(*initializer, {{"useRemoteConfig", useRemoteConfig}});
        // Taken before the frames so that both components go through the same start-up; the case
        // with missing dependencies counts one status line from each.
        analytics = Common::BaseLogic::FirebaseAnalytics::Instance();
        // The answer of the dependency check comes on a later frame and not inside the call, so
        // frames have to pass first.
        Frames(3);
    }

    FirebaseInitializer* initializer = nullptr;
    Common::BaseLogic::FirebaseAnalytics* analytics = nullptr;
};

TEST_F(AnalyticsServiceTest, ALevelEventIsSentThenLogged) {
    StartFirebase();
    auto* service =
        Engine::GameObject::Create("AnalyticsService")->AddComponent<AnalyticsService>();
    ASSERT_EQ(AnalyticsService::Instance(), service);
    // The level is joined to a prefix by an underscore, so 7 gives Start_7. Level 0 is sent like
    // the others and gives Defeat_0.
    service->SendStartLevelEvent(7);
    service->SendCompleteLevelEvent(12);
    service->SendDefeatLevelEvent(0);
    // Compares the whole list, so an extra, missing or reordered event fails, including the one
    // that start-up sends.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"INIT_FIREBASE", "Start_7", "Complete_12", "Defeat_0"}));
    int sent = LogIndex("sdk: analytics event Start_7");
    int logged = LogIndex("Send firebase event: Start_7");
    // Checked before the order: if the SDK line were missing, a negative index would let the
    // comparison below pass on the second line alone.
    ASSERT_GE(sent, 0);
    EXPECT_GT(logged, sent);
}

TEST_F(AnalyticsServiceTest, ASecondServiceDestroysItself) {
    auto* first = Engine::GameObject::Create("AnalyticsService")->AddComponent<AnalyticsService>();
    // A handle instead of a plain pointer, because the object goes away during the test and the
    // handle then tests false.
    Engine::Handle<Engine::GameObject> second(Engine::GameObject::Create("AnalyticsService2"));
    second->AddComponent<AnalyticsService>();
    Frames(1);
    EXPECT_FALSE(second) << "destroyed at creation";
    EXPECT_EQ(AnalyticsService::Instance(), first);
    EXPECT_TRUE(first->GetGameObject().GetScene() == &world->runtime().PersistentScene());
}

TEST_F(AnalyticsServiceTest, StartSendsOneInitEventAndInstallsTheDefaults) {
    StartFirebase();
    EXPECT_EQ(EventNames(), std::vector<std::string>{"INIT_FIREBASE"});
    EXPECT_EQ(initializer->Status(), DependencyStatus::Available);
    EXPECT_TRUE(Logged("FirebaseAnalytics= Available"));
    EXPECT_FALSE(analytics->FirebaseApp().empty());
    EXPECT_TRUE(Logged("RemoteConfig configured and ready!"));
    // Nothing has been fetched yet, so these are the installed defaults. After a fetch the same
    // call logs 42 for mirel_key_num.
    initializer->DisplayData();
    for (const char* line : {"mirel_key_string: default local string", "mirel_key_num: 1",
                             "mirel_key_json: 1", "mirel_key_bool: False"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    // The token arrives some time after start-up, so the clock runs on before the log is searched.
    Seconds(1);
    EXPECT_TRUE(Logged("Received Registration Token"));
    EXPECT_FALSE(Logged(Platform::Sim::SimFirebase::kToken)) << "the token stays out of the log";
}

TEST_F(AnalyticsServiceTest, UnavailableDependenciesSendNothingAndInstallNothing) {
    // Has to come first, as the dependency check runs within StartFirebase.
    Apply("analytics.dependencies", "missing");
    StartFirebase();
    Seconds(1);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(initializer->Status(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(CountLogged("Could not resolve all Firebase dependencies: UnavailableMissing"), 2)
        << "both components log the status";
    EXPECT_TRUE(Logged("FirebaseAnalytics= UnavailableMissing"));
    EXPECT_FALSE(Logged("sdk: remoteconfig set defaults"));
    // Subscribing belongs to the successful path, so after a failed check neither messaging event
    // may have a listener.
    EXPECT_FALSE(firebase->TokenReceived.HasSubscribers());
    EXPECT_FALSE(firebase->MessageReceived.HasSubscribers());
    EXPECT_TRUE(analytics->FirebaseApp().empty());
}

TEST_F(AnalyticsServiceTest, WithoutRemoteConfigNoDefaultsAndNoFetch) {
    StartFirebase(false);
    EXPECT_FALSE(Logged("sdk: remoteconfig set defaults"));
    // With remote config off an explicit fetch must do nothing: neither the component's line nor
    // the SDK's appears, and no key exists afterwards.
    initializer->FetchFirebase();
    Seconds(1);
    EXPECT_FALSE(Logged("Fetching data..."));
    EXPECT_FALSE(Logged("sdk: remoteconfig fetch"));
    EXPECT_TRUE(firebase->Keys().empty());
}

TEST_F(AnalyticsServiceTest, FetchOutcomesLogTheirLines) {
    struct Case {
        const char* answer;
        std::vector<const char*> lines;
    };
    // Throttled and error share their first line and differ in the second. A pending answer logs
    // the completion line as well as its own.
    const Case cases[] = {
        {"success",
         {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time "}},
        {"throttled", {"Fetch encountered an error.", "Fetch throttled until "}},
        {"error", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"pending", {"Fetch completed successfully!", "Latest Fetch call still pending."}},
        {"cancel", {"Fetch canceled."}},
    };
    StartFirebase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Apply("remoteconfig.fetch", c.answer);
        // Only lines added from here on are searched. Otherwise the completion line of the success
        // round would also satisfy the pending round.
        int before = static_cast<int>(world->Logs().size());
        initializer->FetchFirebase();
        Seconds(1);
        std::string text;
        for (size_t i = before; i < world->Logs().size(); ++i) {
            text += world->Logs()[i].message + "\n";
        }
        for (const char* line : c.lines) {
            EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
        }
    }
}

TEST_F(AnalyticsServiceTest, ActivatedRemoteValuesReplaceTheDefaults) {
    StartFirebase();
    // No answer is chosen with Apply here, and the simulated fetch succeeds. The fetched values
    // must be in force before DisplayData reads them.
    initializer->FetchFirebase();
    Seconds(1);
    initializer->DisplayData();
    EXPECT_TRUE(Logged("mirel_key_string: remote string"));
    EXPECT_TRUE(Logged("mirel_key_num: 42"));
    EXPECT_TRUE(Logged("mirel_key_bool: True"));
    initializer->DisplayAllKeys();
    EXPECT_TRUE(Logged("Current Keys:"));
    EXPECT_TRUE(Logged("mirel_key_json"));
}

TEST_F(AnalyticsServiceTest, AMessageLogsItsSender) {
    StartFirebase();
    // The listener is added during start-up, so a message sent before StartFirebase would not be
    // logged.
    Apply("messaging.message", "news-server");
    EXPECT_TRUE(Logged("Received a new message from: news-server"));
}

TEST_F(AnalyticsServiceTest, TheDependencyCheckContinuesWhereItWasAsked) {
    const auto main = std::this_thread::get_id();
    for (auto where : {Platform::ContinueOn::MainThread, Platform::ContinueOn::WorkerThread}) {
        // Stays empty until the continuation runs, which tells "not run yet" from "ran on another
        // thread".
        std::optional<std::thread::id> ranOn;
        firebase->CheckAndFixDependencies(
            where, [&](DependencyStatus) { ranOn = std::this_thread::get_id(); });
        EXPECT_FALSE(ranOn) << "never inside the call";
        Frames(1);
        ASSERT_TRUE(ranOn);
        // One comparison covers both rounds: the thread ids must match for MainThread and must
        // differ for WorkerThread.
        EXPECT_EQ(*ranOn == main, where == Platform::ContinueOn::MainThread);
    }
}

TEST_F(AnalyticsServiceTest, ATornLastLineIsSkippedAndNotContinued) {
    const auto path = dataDir / Platform::AnalyticsEventLog::kFileName;
    {
        // The enclosing scope closes the stream, so the text is in the file before it is read
        // below.
        std::ofstream out(path, std::ios::binary);
        out << R"({"time":"t","name":"INIT_FIREBASE","parameters":{}})"
            << "\n"
            << R"({"time":"t","name":"Start_)";  // the crash came mid-line
    }
    // The complete first line still counts; only the torn tail is dropped.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"INIT_FIREBASE"});
    StartFirebase();
    // Appended straight after the torn text, the new event would become part of that broken line
    // and the second INIT_FIREBASE would be lost.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"INIT_FIREBASE", "INIT_FIREBASE"}))
        << "the new event starts a line of its own";
    EXPECT_TRUE(Logged("skipped a broken line"));
}

}  // namespace
}  // namespace Gigglewick::Testing
