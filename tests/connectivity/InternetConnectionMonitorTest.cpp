/*
 * Checks the connection monitor and the one-shot availability test against a simulated network.
 * The monitor has two ways of working: a forced check, which reports each attempt to its callback,
 * and an optional loop, which records a result per cycle and pauses 20 s between cycles. Both make
 * up to maxTryCount attempts and give a ping 2 s of game time to answer. Observers hear only of a
 * change to Connected. Time moves when a test calls Seconds or Frames, so the expected moments
 * follow from adding up those calls.
 */
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include "connectivity/ConnectionTest.h"

#include <filesystem>
#include <fstream>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/connectivity/ConnectivityFixture.h"

namespace InternetConnectionMonitoring::Testing {
namespace {

using State = ConnectionState;

class InternetConnectionMonitorTest : public ConnectivityFixture {
protected:
    /// Starts a forced check that appends its reports to `reports`.
    void Check(InternetConnectionMonitor& monitor) {
        monitor.ForceConnectionCheck([this](State s) { reports.push_back(s); });
    }
    // Holds reports in order of arrival. Checks that overlap share this list, so a test with two
    // of them sees their reports mixed.
    std::vector<State> reports;
};

// One row of the forced check table: the simulated network, two config settings, and the reports
// and log counts that must result.
struct ForcedCase {
    const char* name;
    const char* network;  // online | offline
    const char* reach;    // none | mobile | local
    const char* latency;  // seconds | never
    bool allowCarrier;
    // Upper limit on attempts. With 0 the check ends without calling back at all.
    int maxTryCount;
    std::vector<State> reports;
    // 1 where the network is refused before any wait for a ping, otherwise 0.
    int notReachableLogs;
    // Counts timed-out attempts. A refused network also reports Disconnected but does not write
    // this line.
    int completeLogs;  // "FORCE CHECK COMPLETE. RESULT: Disconnected"
};

class ForcedCheckTest : public InternetConnectionMonitorTest,
                        public ::testing::WithParamInterface<ForcedCase> {};

// Runs one row to its end. The last report decides the recorded state, and a row without reports
// stays Disconnected.
TEST_P(ForcedCheckTest, ReportsRecordsAndTellsObserversOnlyOnConnected) {
    const ForcedCase& c = GetParam();
    Device("network", c.network);
    Device("network.reach", c.reach);
    Device("network.latency", c.latency);
    auto config = NewConfig();
    config->allowCarrierDataNetwork = c.allowCarrier;
    config->maxTryCount = c.maxTryCount;
    InternetConnectionMonitor* monitor = MakeMonitor(config);
    RecordingObserver observer;
    monitor->Subscribe(&observer);

    Check(*monitor);
    Seconds(12);  // longer than five attempts of 2 s

    EXPECT_EQ(reports, c.reports);
    // The test for an empty list must come first, because back() on an empty vector is undefined.
    const bool connected = !c.reports.empty() && c.reports.back() == State::Connected;
    EXPECT_EQ(monitor->ConnectionState(), connected ? State::Connected : State::Disconnected);
    EXPECT_EQ(observer.calls, connected ? 1 : 0);
    EXPECT_EQ(Logged("CONNECTION IS NOT REACHABLE"), c.notReachableLogs);
    EXPECT_EQ(Logged("FORCE CHECK COMPLETE. RESULT: Disconnected"), c.completeLogs);
    EXPECT_EQ(Logged("PING DONE, STATE: CONNECTED"), connected ? 1 : 0);
    EXPECT_EQ(Logged("START FORCE CHECK"), 1);
}

const std::vector<State> kFiveTimeouts(5, State::Disconnected);

// Refused mobile data, an offline network and no reachability each give one report at once,
// however many attempts are allowed. A silent or slow host uses up its attempts instead: an echo
// of 2.5 s misses the 2 s wait each time, so three attempts give three reports. The row names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedCheckTest,
    ::testing::Values(
        ForcedCase{
            "LocalNetworkAnswers", "online", "local", "0.05", true, 5, {State::Connected}, 0, 0},
        ForcedCase{
            "MobileDataAllowed", "online", "mobile", "0.05", true, 5, {State::Connected}, 0, 0},
        ForcedCase{"MobileDataRefusedByTheConfig",
                   "online",
                   "mobile",
                   "0.05",
                   false,
                   5,
                   {State::Disconnected},
                   1,
                   0},
        ForcedCase{"Offline", "offline", "local", "0.05", true, 5, {State::Disconnected}, 1, 0},
        ForcedCase{
            "NoReachability", "online", "none", "0.05", true, 5, {State::Disconnected}, 1, 0},
        ForcedCase{"HostNeverAnswers", "online", "local", "never", true, 5, kFiveTimeouts, 0, 5},
        ForcedCase{"EchoSlowerThanTheWait",
                   "online",
                   "local",
                   "2.5",
                   true,
                   3,
                   {State::Disconnected, State::Disconnected, State::Disconnected},
                   0,
                   3},
        ForcedCase{"NoAttemptsReportNothing", "online", "local", "0.05", true, 0, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InternetConnectionMonitorTest, AnUnreachableNetworkIsReportedAtOnceWithoutAPingWait) {
    Device("network", "offline");
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    // No time passes in this test, so the report can only come from inside the call. A caller must
    // have whatever its callback uses ready before it starts a check.
    Check(*monitor);
    EXPECT_EQ(reports, std::vector<State>{State::Disconnected}) << "before the call returns";
}

TEST_F(InternetConnectionMonitorTest, ThirdAttemptSucceedsAfterTwoTimeoutsAndObserversHearItOnce) {
    Device("network.latency", "never");
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    RecordingObserver observer;
    monitor->Subscribe(&observer);
    // Notes how many observer calls had come before each report, which reveals the order of the
    // two.
    std::vector<int> callsAtReport;
    monitor->ForceConnectionCheck([&](State s) {
        reports.push_back(s);
        callsAtReport.push_back(observer.calls);
    });
    Seconds(3);  // inside the second attempt; it keeps the silent host it started with
    Device("network.latency", "0.5");
    // The attempts run from 0 to 2 s and from 2 to 4 s; the third starts with the new latency and
    // is answered at about 4.5 s, well before the 6 s reached here.
    Seconds(3);

    EXPECT_EQ(reports,
              (std::vector<State>{State::Disconnected, State::Disconnected, State::Connected}));
    EXPECT_EQ(Logged("FORCE CHECK COMPLETE. RESULT: Disconnected"), 2);
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(callsAtReport, (std::vector<int>{0, 0, 0})) << "reported before it is recorded";
    EXPECT_EQ(monitor->ConnectionState(), State::Connected);
    EXPECT_EQ(network->PingCount(), 3);
}

TEST_F(InternetConnectionMonitorTest, NeverAnsweringHostTakesTwoSecondsOfGameTimePerAttempt) {
    Device("network.latency", "never");
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    Check(*monitor);
    // Just short of the first timeout at 2 s; the next step, to 2.05 s, goes just past it.
    Seconds(1.95);
    EXPECT_TRUE(reports.empty());
    Seconds(0.1);
    EXPECT_EQ(reports.size(), 1u);
    // By 9.85 s the timeouts at 2, 4, 6 and 8 s have passed, and the fifth is due at 10 s.
    Seconds(7.8);  // 9.85 s in
    EXPECT_EQ(reports.size(), 4u);
    Seconds(0.2);
    EXPECT_EQ(reports.size(), 5u) << "the whole check ends after 5 x 2 s";
}

TEST_F(InternetConnectionMonitorTest, StoppedGameTimeHoldsTheTimeoutButAnAnswerIsStillSeen) {
    Device("network.latency", "never");
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    // The 2 s wait counts scaled time, so at scale 0 it never runs out, while frames still pass
    // and an answer can be noticed.
    Engine::Time::SetTimeScale(0);  // a full-screen ad is on show
    Check(*monitor);
    Seconds(5);
    EXPECT_TRUE(reports.empty());
    Device("network.latency", "0");
    // Runs beside the first check without replacing it. Each has its own ping, so this answer ends
    // only the second check.
    Check(*monitor);
    Seconds(0.1);
    EXPECT_EQ(reports, std::vector<State>{State::Connected});
    Engine::Time::SetTimeScale(1);
    // The first check's wait now counts. It times out at about 2 s, and its next ping, sent with a
    // latency of 0, is answered in the 0.1 s left.
    Seconds(2.1);
    EXPECT_EQ(reports,
              (std::vector<State>{State::Connected, State::Disconnected, State::Connected}))
        << "the first check times out once time runs again; its next ping is answered";
}

TEST_F(InternetConnectionMonitorTest, LoopCycleWhereEveryPingTimesOutRecordsDisconnected) {
    auto config = NewConfig();
    config->useInternetConnectionMonitoring = true;
    InternetConnectionMonitor* monitor = MakeMonitor(config);
    RecordingObserver observer;
    monitor->Subscribe(&observer);
    // Nothing here starts a check: the loop runs by itself once the monitor is active. This covers
    // the first cycle's echo of 0.05 s.
    Seconds(0.2);
    EXPECT_EQ(monitor->ConnectionState(), State::Connected);
    EXPECT_EQ(observer.calls, 1);

    Device("network.latency", "never");
    Seconds(20 + 10 + 0.5);  // the cooldown, then five attempts of 2 s
    EXPECT_EQ(Logged("PING TIMEOUT"), 5);
    EXPECT_EQ(monitor->ConnectionState(), State::Disconnected);
    EXPECT_EQ(observer.calls, 1) << "a change to Disconnected tells nobody";

    Device("network.latency", "0.05");
    // Brings the clock to 50.7 s. The second cycle ran from about 20 s to 30 s, and after another
    // pause of 20 s the third begins near 50 s and is answered.
    Seconds(20);
    EXPECT_EQ(monitor->ConnectionState(), State::Connected);
    EXPECT_EQ(observer.calls, 2) << "the next good cycle tells again";
    EXPECT_EQ(Logged("NEW CONNECT CIRCLE"), 3);
    EXPECT_EQ(Logged("MONITOR STARTED"), 1);
}

TEST_F(InternetConnectionMonitorTest, OfflineAtStartObserversHearTheNextCycleAfterComingOnline) {
    Device("network", "offline");
    auto config = NewConfig();
    config->useInternetConnectionMonitoring = true;
    InternetConnectionMonitor* monitor = MakeMonitor(config);
    RecordingObserver observer;
    monitor->Subscribe(&observer);
    Seconds(5);
    // Coming online triggers nothing by itself; the loop finds out in its next cycle.
    Device("network", "online");
    EXPECT_EQ(observer.calls, 0);
    // Stops at 19.9 s, just before the second cycle. The later step to 20.2 s takes in its start
    // and the 0.05 s echo.
    Seconds(14.9);  // the next cycle begins 20 s after the first
    EXPECT_EQ(observer.calls, 0);
    Seconds(0.3);
    EXPECT_EQ(observer.calls, 1);
    Seconds(40);
    EXPECT_EQ(observer.calls, 1) << "staying connected tells nobody again";
}

TEST_F(InternetConnectionMonitorTest, LoopWithoutAttemptsRecordsDisconnectedEachCycle) {
    auto config = NewConfig();
    config->useInternetConnectionMonitoring = true;
    config->maxTryCount = 0;
    InternetConnectionMonitor* monitor = MakeMonitor(config);
    // A cycle without attempts takes no time, so cycles begin at about 0, 20 and 40 s, which makes
    // three by 41 s.
    Seconds(41);
    EXPECT_EQ(Logged("NEW CONNECT CIRCLE"), 3);
    EXPECT_EQ(network->PingCount(), 0);
    EXPECT_EQ(monitor->ConnectionState(), State::Disconnected);
}

TEST_F(InternetConnectionMonitorTest, SubscribersAreToldOnceEachInSubscriptionOrder) {
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    std::vector<int> order;
    // Both observers write their tags to one list, so it shows who was told and in which order.
    // They live to the end of the test, as the monitor keeps pointers to them.
    struct Tagged : IInternetConnectionObserver {
        Tagged(std::vector<int>& o, int t) : order(o), tag(t) {}
        void OnInternetConnected() override { order.push_back(tag); }
        std::vector<int>& order;
        int tag;
    } a(order, 1), b(order, 2);
    // The second object subscribes first, so the expected 2, 1 can only come from the order of
    // subscription.
    monitor->Subscribe(&b);
    monitor->Subscribe(&a);
    monitor->Subscribe(&b);  // a second time: no effect
    // A null observer is accepted and must not disturb the notices that follow.
    monitor->Subscribe(nullptr);
    Check(*monitor);
    Seconds(0.2);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));

    Check(*monitor);
    Seconds(0.2);
    EXPECT_EQ(order.size(), 2u) << "Connected again after Connected is no change";
}

// A component observer that is destroyed is skipped; the monitor has no unsubscribe.
class ObserverComponent : public Engine::Component, public IInternetConnectionObserver {
    GW_COMPONENT(ObserverComponent, Engine::Component)
public:
    void OnInternetConnected() override { ++calls; }
    // Static, so that the count can be read after the component is gone. It also outlives a single
    // test, which therefore has to set it to 0 first.
    static inline int calls = 0;
};
GW_REGISTER_COMPONENT(ObserverComponent)

TEST_F(InternetConnectionMonitorTest, ADestroyedComponentObserverIsSkipped) {
    InternetConnectionMonitor* monitor = MakeMonitor(NewConfig());
    ObserverComponent::calls = 0;
    Engine::GameObject* object = Engine::GameObject::Create("Observer");
    monitor->Subscribe(object->AddComponent<ObserverComponent>());
    // The frame that follows lets the destruction take effect before the check can notify anyone.
    Engine::Destroy(object);
    world->Frames(1);
    Check(*monitor);
    Seconds(0.2);
    EXPECT_EQ(monitor->ConnectionState(), State::Connected);
    EXPECT_EQ(ObserverComponent::calls, 0);
}

TEST_F(InternetConnectionMonitorTest, ASecondMonitorDestroysItselfAndStartsNothing) {
    auto config = NewConfig();
    config->useInternetConnectionMonitoring = true;
    InternetConnectionMonitor* first = MakeMonitor(config, "First");
    // Held by a handle because this monitor destroys itself, which would leave a plain pointer
    // dangling.
    Engine::Handle<InternetConnectionMonitor> second(MakeMonitor(config, "Second"));
    EXPECT_EQ(InternetConnectionMonitor::Instance(), first);
    world->Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(InternetConnectionMonitor::Instance(), first);
    // The config has the loop on for both monitors, so a second loop would show up as a second
    // line.
    EXPECT_EQ(Logged("MONITOR STARTED"), 1);
}

TEST_F(InternetConnectionMonitorTest, WithoutShowDebugLogTheMonitorWritesNothing) {
    auto config = NewConfig();
    config->showDebugLog = false;
    config->useInternetConnectionMonitoring = true;
    Device("network.latency", "never");
    InternetConnectionMonitor* monitor = MakeMonitor(config);
    // The loop and this forced check run side by side against a silent host, which gives each
    // message listed below a cause to appear. The 11 s cover all five attempts.
    Check(*monitor);
    Seconds(11);
    EXPECT_EQ(reports.size(), 5u);
    for (const char* line : {"MONITOR STARTED", "NEW CONNECT CIRCLE", "PING TIMEOUT",
                             "START FORCE CHECK", "FORCE CHECK COMPLETE"}) {
        EXPECT_EQ(Logged(line), 0) << line;
    }
}

TEST_F(InternetConnectionMonitorTest, DiagnosticsAreRedMarkup) {
    // The callback may be null: the check still runs and writes its log lines.
    MakeMonitor(NewConfig())->ForceConnectionCheck(nullptr);
    Seconds(0.2);
    // Other tests count the same messages without the markup, since Logged also finds text inside
    // a longer line.
    EXPECT_EQ(Logged("<color=#FF0000>START FORCE CHECK</color>"), 1);
    EXPECT_EQ(Logged("<color=#FF0000>PING DONE, STATE: CONNECTED</color>"), 1);
}

TEST_F(InternetConnectionMonitorTest, PingsGoToTheConfiguredAddressWithTheWaitingTime) {
    auto config = NewConfig();
    config->pingAddress = "192.0.2.7";
    MakeMonitor(config)->ForceConnectionCheck(nullptr);
    // Read with no time passed, so the first ping must go out inside the call.
    EXPECT_EQ(network->LastPingAddress(), "192.0.2.7");
}

}  // namespace
}  // namespace InternetConnectionMonitoring::Testing

namespace InternetConnectionMonitoring::Testing {
namespace {

// One row for the availability test: a network, the timeout passed in, and the answer expected
// with its moment.
struct AvailabilityCase {
    const char* name;
    const char* network;
    const char* latency;
    float timeOut;
    double settledBy;  // seconds after which the answer is in
    bool available;
};

class ConnectionTestTest : public ConnectivityFixture,
                           public ::testing::WithParamInterface<AvailabilityCase> {};

// Closes in on the moment of the answer from both sides, then checks that no second one follows.
TEST_P(ConnectionTestTest, AnswersOnceWithinItsTimeout) {
    const AvailabilityCase& c = GetParam();
    Device("network", c.network);
    Device("network.latency", c.latency);
    std::vector<bool> answers;
    ConnectionTest::IsConnectionAvailable(c.timeOut, [&](bool ok) { answers.push_back(ok); });
    // With an echo of 0.3 s, nothing may have come by 0.28 s and the answer must be in by 0.32 s.
    // An offline network settles at 0, where the early wait would be negative, so that half is
    // skipped.
    if (c.settledBy > 0.02) {
        Seconds(c.settledBy - 0.02);
        EXPECT_TRUE(answers.empty()) << "too early";
    }
    Seconds(0.04);
    EXPECT_EQ(answers, std::vector<bool>{c.available});
    // Runs past the timeout, which must not add its own answer after the ping has given one.
    Seconds(c.timeOut + 1);
    EXPECT_EQ(answers.size(), 1u);
}

// Only the timeout can settle the silent host, so its two times are equal at 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionTestTest,
    ::testing::Values(AvailabilityCase{"Offline", "offline", "0.05", 1, 0, false},
                      AvailabilityCase{"Answers", "online", "0.3", 1, 0.3, true},
                      AvailabilityCase{"SilentHost", "online", "never", 1.5, 1.5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectivityFixture, ConnectionTestPingsTheConfiguredAddress) {
    // Needs no callback, because the address is known as soon as the call returns.
    ConnectionTest::IsConnectionAvailable(1, nullptr);
    EXPECT_EQ(network->LastPingAddress(),
              Engine::ConfigAsset::Load<InternetConnectionMonitorConfig>(
                  "config/InternetConnectionMonitorConfig.json")
                  ->PingAddress());
    // Without this, two empty addresses would pass the comparison above.
    EXPECT_FALSE(network->LastPingAddress().empty());
}

}  // namespace
}  // namespace InternetConnectionMonitoring::Testing

namespace InternetConnectionMonitoring::Testing {
namespace {

// Two scenes that both carry a monitor, as the first and the main scene do.
TEST_F(ConnectivityFixture, TheFirstMonitorOutlivesItsSceneAndTheNextScenesCopyGoes) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() /
                      ("gw-monitor-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    const char* scene = R"({"name": "S", "objects": [{"name": "InternetConnectionMonitor",
        "components": [{"type": "InternetConnectionMonitor",
                        "config": "config/InternetConnectionMonitorConfig.json"}]}]})";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // scene is loaded from it.
    std::ofstream(root / "scenes/A.json") << scene;
    std::ofstream(root / "scenes/B.json") << scene;
    std::vector<std::filesystem::path> roots = Engine::Content::Roots();
    // The earlier roots stay in the list, after the new one, because the config named in the
    // scenes is still found through them.
    roots.insert(roots.begin(), root);
    Engine::Content::SetRoots(roots);

    world->runtime().SetBuildList({"scenes/A.json", "scenes/B.json"});
    ASSERT_TRUE(world->runtime().LoadSceneImmediate(0));
    // A handle, so that the test can tell after the scene change whether this monitor is still
    // alive.
    Engine::Handle<InternetConnectionMonitor> first(InternetConnectionMonitor::Instance());
    ASSERT_TRUE(first);
    Seconds(0.2);
    EXPECT_EQ(first->ConnectionState(), ConnectionState::Connected);

    world->runtime().LoadScene(1);
    // Lets the requested scene load happen and the copy's self-destruction take effect.
    world->Frames(2);
    EXPECT_TRUE(first) << "kept across the scene load";
    EXPECT_EQ(InternetConnectionMonitor::Instance(), first.Get());
    int monitors = 0;
    // Looks through all loaded scenes, since the kept monitor need not belong to the new one.
    for (Engine::Scene* s : world->runtime().LoadedScenes()) {
        for (const auto& object : s->Roots()) {
            monitors += object->GetComponent<InternetConnectionMonitor>() != nullptr;
        }
    }
    EXPECT_EQ(monitors, 1) << "the second scene's copy destroyed itself";
    // Carries the clock just past 20 s, where the surviving loop begins its second cycle. A loop
    // started anew by the scene change would add a second start line instead.
    Seconds(20);
    EXPECT_EQ(Logged("MONITOR STARTED"), 1);
    EXPECT_EQ(Logged("NEW CONNECT CIRCLE"), 2) << "the first monitor's loop goes on";
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace InternetConnectionMonitoring::Testing
