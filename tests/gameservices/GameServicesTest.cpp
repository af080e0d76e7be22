/*
 * Drives the game service manager with its fake service on top of a simulated device and social
 * layer. Requests go through the manager to its active service, which a sign-in creates and a
 * later sign-in replaces; before that the manager answers by itself. The fake puts a reported
 * score on its board at once but calls back two seconds later, so the tests step the world to 1.9
 * s and then past 2 s. The later tests cover the leaderboard overlay, the controller that maps
 * names to platform ids, and the connecter that joins these to the saved data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "gameservices/FakeService.h"
#include "gameservices/GameServiceManager.h"
#include "gameservices/GameServicesConnecter.h"
#include "gameservices/LeaderboardController.h"
#include "gameservices/LeaderboardNames.h"
#include "platform/Sdks.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimSocial.h"
#include "tests/support/TestWorld.h"

namespace GameServices::Testing {
namespace {

// Must match the logged text exactly, since the test counts the lines that carry it.
constexpr const char* kNotAuthenticated = "Game service didn't authenticate!";

class GameServicesTest : public ::testing::Test {
protected:
    // The social layer is installed before the manager exists, so the manager can find it from its
    // first frame on. The one frame at the end lets the new component start.
    void SetUp() override {
        world = std::make_unique<Engine::Testing::TestWorld>();
        // The folder is never written: nothing here saves.
        device = std::make_unique<Platform::Sim::SimDevice>(std::filesystem::temp_directory_path());
        social = std::make_unique<Platform::Sim::SimSocial>(device.get());
        Platform::Sdks::SetSocial(social.get());
        manager =
            Engine::GameObject::Create("GameServiceManager")->AddComponent<GameServiceManager>();
        world->Frames(1);
    }
    // The world goes first, so its objects are gone before the social layer they may use is taken
    // away.
    void TearDown() override {
        world.reset();
        Platform::Sdks::SetSocial(nullptr);
    }
    // Changes a setting of the simulated device; a refused value fails the test with the device's
    // own message.
    void Device(const std::string& key, const std::string& value) {
        std::string error;
        ASSERT_TRUE(device->Apply(key, value, error)) << error;
    }
    // Usable only after a sign-in has made the active service. A further sign-in replaces that
    // service, so fetch the reference again instead of keeping it.
    FakeService& Fake() {
        auto* fake = dynamic_cast<FakeService*>(manager->ActiveService.get());
        EXPECT_NE(fake, nullptr);
        return *fake;
    }
    // Goes through every loaded scene, so a caller need not know which scene holds the object it
    // wants. The pointers own nothing and are good only until the objects are destroyed.
    std::vector<Engine::GameObject*> Roots() {
        std::vector<Engine::GameObject*> out;
        for (Engine::Scene* scene : world->runtime().LoadedScenes()) {
            for (const auto& root : scene->Roots()) {
                out.push_back(root.get());
            }
        }
        return out;
    }
    /// The text of the open leaderboard overlay's list, or nothing when none is open.
    std::optional<std::string> OverlayLines() {
        for (Engine::GameObject* root : Roots()) {
            // Inactive roots are passed over, so a closed overlay that still exists does not count
            // as open.
            if (root->Name() != "Leaderboard" || !root->ActiveInHierarchy()) {
                continue;
            }
            if (auto* scores = root->Find("Sheet/Scores")) {
                if (auto* label = scores->GetComponent<Engine::TextLabel>()) {
                    return label->GetText();
                }
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    // Declared after the device because it holds a plain pointer to it: members are destroyed in
    // reverse order, so the device outlives it.
    std::unique_ptr<Platform::Sim::SimSocial> social;
    GameServiceManager* manager = nullptr;
};

TEST_F(GameServicesTest, BeforeSignInEveryRequestAnswersNeutralAtOnce) {
    // Empty optionals tell "not called" from "called with 0 or false": an empty one equals
    // neither, so the checks below also prove that the callbacks ran.
    std::optional<int64_t> score;
    std::optional<bool> reported;
    bool loaded = false;
    // A made-up address that is never dereferenced. It is not null, so finding null later proves
    // that the callback wrote it.
    Platform::ILeaderboard* board = reinterpret_cast<Platform::ILeaderboard*>(1);
    manager->GetScore(LeaderboardNames::Main, [&](int64_t v) { score = v; });
    manager->ReportScore(LeaderboardNames::Main, 7, [&](bool ok) { reported = ok; });
    manager->LoadLeaderboard(LeaderboardNames::Main, 10, false, Platform::TimeScope::AllTime,
                             [&](Platform::ILeaderboard* b, const Platform::IScore* s) {
                                 loaded = true;
                                 board = b;
                                 EXPECT_EQ(s, nullptr);
                             });
    manager->ReportProgress("first", 50);
    manager->ActivateAchievement("first");
    EXPECT_EQ(score, 0);
    EXPECT_EQ(reported, false);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(board, nullptr);
    // Five requests but three log lines, so two of them are dropped without a message. No frame
    // has passed since they were made, so the answers came within the calls.
    EXPECT_EQ(world->CountLogged(kNotAuthenticated), 3);
    EXPECT_FALSE(manager->IsAutheticated());
}

TEST_F(GameServicesTest, SignInDrawsTwentyPlayersAndAnEmptyUserEntry) {
    std::optional<bool> signedIn;
    manager->Auth([&](bool ok) { signedIn = ok; }, true);
    EXPECT_EQ(signedIn, true);  // at once
    EXPECT_TRUE(world->Logged("Fake auth service!"));
    ASSERT_TRUE(manager->IsAutheticated());
    // The user's own entry is kept apart from the scores until something is reported, which is why
    // there are 20 entries here and 21 after a report.
    FakeLeaderboard& board = *Fake().fakeLeaderboard;
    EXPECT_EQ(board.maxRange(), 999u);
    ASSERT_EQ(board.scores().size(), 20u);
    int withExtra = 0;
    for (int i = 0; i < 20; ++i) {
        const Platform::IScore* s = board.scores()[i];
        // Values fall as ranks rise: entry 0 has value 20 and rank 1, entry 19 has value 1 and
        // rank 20. The expected ranks in FakeRankTest rest on this.
        EXPECT_EQ(s->value(), 20 - i);
        EXPECT_EQ(s->rank(), i + 1);
        const std::string prefix = std::to_string(i) + "st user. ";
        EXPECT_TRUE(s->userID() == prefix || s->userID() == prefix + " bla bla bla bla bla")
            << s->userID();
        withExtra += s->userID() != prefix;
    }
    // Some names carry the extra text and some do not; all or none of them would fail.
    EXPECT_GT(withExtra, 0);
    EXPECT_LT(withExtra, 20);
    EXPECT_EQ(board.localUserScore()->userID(), "ME");
    EXPECT_EQ(board.localUserScore()->value(), 0);
    EXPECT_EQ(board.localUserScore()->rank(), -1);
}

// A reported total and the rank it must get. For 7, the lower entries have values 6 to 1 and ranks
// 15 to 20, and the largest of those is 20. For 1 no entry is lower, so the rank stays -1.
struct RankCase {
    int64_t total;
    int rank;
};
class FakeRankTest : public GameServicesTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(FakeRankTest, ReportPlacesTheUserAndAnswersTrueAfterTwoSeconds) {
    manager->Auth(nullptr, false);
    std::optional<bool> reported;
    manager->ReportScore(LeaderboardNames::Main, GetParam().total, [&](bool ok) { reported = ok; });
    FakeLeaderboard& board = *Fake().fakeLeaderboard;
    // The user is appended as the 21st entry within the call, long before the answer arrives, and
    // it is the same object as the local user's score, not a copy.
    ASSERT_EQ(board.scores().size(), 21u);
    const Platform::IScore* me = board.scores()[20];
    EXPECT_EQ(me, board.localUserScore());
    EXPECT_EQ(me->userID(), "ME");
    EXPECT_EQ(me->value(), GetParam().total);
    EXPECT_EQ(me->rank(), GetParam().rank);
    world->Seconds(1.9);
    EXPECT_FALSE(reported.has_value());
    world->Seconds(0.2);
    EXPECT_EQ(reported, true);
}

// The made-up board puts the user at the largest rank among the entries with a lower value.
INSTANTIATE_TEST_SUITE_P(Totals, FakeRankTest,
                         ::testing::Values(RankCase{7, 20}, RankCase{1, -1}, RankCase{0, -1},
                                           RankCase{2, 20}, RankCase{100, 20}));

TEST_F(GameServicesTest, ReplacedServiceStillFinishesItsReport) {
    manager->Auth(nullptr, false);
    std::optional<bool> reported;
    manager->ReportScore(LeaderboardNames::Main, 5, [&](bool ok) { reported = ok; });
    // A weak pointer watches the service without keeping it alive. After the second sign-in only
    // the pending report still holds it, and once that has answered the service must go.
    std::weak_ptr<IGameService> first = manager->ActiveService;
    manager->Auth(nullptr, false);
    EXPECT_FALSE(first.expired());  // its task keeps it
    world->Seconds(2.1);
    EXPECT_EQ(reported, true);
    world->Frames(2);
    EXPECT_TRUE(first.expired());
    // The new service's board knows nothing of the old report.
    EXPECT_EQ(Fake().fakeLeaderboard->scores().size(), 20u);
}

TEST_F(GameServicesTest, ScoreReadAsksTheLeaderboardControllerAndNeverAnswersAStoredScore) {
    manager->Auth(nullptr, false);
    manager->ReportScore(LeaderboardNames::Main, 9, nullptr);
    world->Seconds(2.1);
    std::optional<int64_t> score;
    manager->GetScore(LeaderboardNames::Main, [&](int64_t v) { score = v; });
    world->Frames(1);
    // The answer is 0 although 9 was reported and accepted: this read does not look at the fake
    // board.
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(world->Logged("Leaderboard not found"));
    EXPECT_TRUE(world->Logged("Game service: FakeService"));

    manager->SetLeaderboardController(LeaderboardController::Instance());
    // Cleared so that the second 0 can only come from the second request.
    score.reset();
    manager->GetScore(LeaderboardNames::Main, [&](int64_t v) { score = v; });
    world->Frames(1);
    EXPECT_EQ(score, 0);
    // Still one line in total, so with the controller set the name was found this time.
    EXPECT_EQ(world->CountLogged("Leaderboard not found"), 1);
}

TEST_F(GameServicesTest, LoadAnswersTheBoardAfterTwoSeconds) {
    manager->Auth(nullptr, false);
    Platform::ILeaderboard* board = nullptr;
    const Platform::IScore* me = nullptr;
    // The name is one that no board has, yet the fake answers with its single board. The same call
    // passes the user's entry beside it.
    manager->LoadLeaderboard("anything", 5, true, Platform::TimeScope::Today,
                             [&](Platform::ILeaderboard* b, const Platform::IScore* s) {
                                 board = b;
                                 me = s;
                             });
    world->Seconds(1.9);
    EXPECT_EQ(board, nullptr);
    world->Seconds(0.2);
    ASSERT_EQ(board, Fake().fakeLeaderboard.get());
    EXPECT_EQ(me, board->localUserScore());
    EXPECT_EQ(board->title(), "title");
    EXPECT_FALSE(board->loading());
}

TEST_F(GameServicesTest, LeaderboardButtonSignsInEachTimeUntilThePlatformPlayerIsSignedIn) {
    GameServiceManager::ShowLeaderboard();
    EXPECT_TRUE(world->Logged("User didn't authenticate! Try auth.."));
    EXPECT_TRUE(world->Logged("ShowLeaderboardUI start!"));
    // Holding a shared pointer keeps the first service alive, so a new one cannot land at the same
    // address and spoil the comparison further down.
    std::shared_ptr<IGameService> first = manager->ActiveService;
    ASSERT_NE(first, nullptr);
    world->Frames(1);
    ASSERT_TRUE(OverlayLines().has_value());
    // A line of the list is rank, name and value with two spaces between them.
    EXPECT_NE(OverlayLines()->find("1  " + Fake().otherScores[0]->userID() + "  20"),
              std::string::npos);

    GameServiceManager::ShowLeaderboard();
    world->Frames(1);
    EXPECT_NE(manager->ActiveService, first);
    EXPECT_EQ(world->CountLogged("Fake auth service!"), 2);

    // From here on the platform player counts as signed in, so the next press keeps the service
    // and only shows the screen: two sign-ins in all, but three screens.
    Device("signin", "yes");
    std::shared_ptr<IGameService> second = manager->ActiveService;
    GameServiceManager::ShowLeaderboard();
    world->Frames(1);
    EXPECT_EQ(manager->ActiveService, second);
    EXPECT_EQ(world->CountLogged("Fake auth service!"), 2);
    EXPECT_EQ(world->CountLogged("ShowLeaderboardUI start!"), 3);
    int open = 0;
    for (Engine::GameObject* root : Roots()) {
        open += root->Name() == "Leaderboard";
    }
    EXPECT_EQ(open, 1);  // each press replaces the screen
}

TEST_F(GameServicesTest, LeaderboardScreenListsTheReportedScore) {
    Device("signin", "yes");
    manager->Auth(nullptr, false);
    manager->ReportScore(LeaderboardNames::Main, 7, nullptr);
    GameServiceManager::ShowLeaderboard();
    world->Frames(1);
    ASSERT_TRUE(OverlayLines().has_value());
    // The report's two seconds have not passed, yet the score is listed, because the board takes
    // it at once. Rank 20 follows the rule tested in FakeRankTest.
    EXPECT_NE(OverlayLines()->find("20  ME  7"), std::string::npos) << *OverlayLines();

    GameServiceManager::ShowAchievements();
    EXPECT_TRUE(world->Logged("ShowAchievementsUI start!"));
}

TEST_F(GameServicesTest, LeaderboardButtonWithoutAManagerMakesOne) {
    Engine::Destroy(&manager->GetGameObject());
    // The frame lets the destruction take effect. The fixture's manager pointer must not be used
    // after this.
    world->Frames(1);
    ASSERT_EQ(GameServiceManager::Instance(), nullptr);
    GameServiceManager::ShowLeaderboard();
    ASSERT_NE(GameServiceManager::Instance(), nullptr);
    EXPECT_TRUE(GameServiceManager::Instance()->IsAutheticated());
    EXPECT_TRUE(world->Logged("ShowLeaderboardUI start!"));
}

TEST_F(GameServicesTest, BadSigninValueIsRefused) {
    std::string error;
    EXPECT_FALSE(device->Apply("signin", "maybe", error));
    EXPECT_NE(error.find("signin"), std::string::npos);
}

TEST_F(GameServicesTest, ControllerTakesTheConfigurationOnceStarted) {
    LeaderboardController* controller = LeaderboardController::Instance();
    EXPECT_EQ(LeaderboardController::Instance(), controller);
    // Filled in by TryGetLeaderboard when it returns true. Before Init the ids are those of a
    // default AchievementConfig.
    Leaderboard board;
    ASSERT_TRUE(controller->TryGetLeaderboard(LeaderboardNames::Main, board));
    EXPECT_EQ(board.GooglePlayServiceId, AchievementConfig()._keyLeadBoardGooglePlayServiceId);
    EXPECT_FALSE(controller->TryGetLeaderboard("other", board));

    auto config = std::make_shared<AchievementConfig>();
    config->_keyLeadBoardGooglePlayServiceId = "CgkIauthored_0001";
    config->_keyLeadBoardGameCenterServiceId = "authored_board";
    world->Frames(5);
    EXPECT_FALSE(world->Logged("Leaderboard controller started!"));  // waits for Init
    controller->Init(config);
    world->Frames(2);
    EXPECT_TRUE(world->Logged("Leaderboard controller started!"));
    ASSERT_TRUE(controller->TryGetLeaderboard(LeaderboardNames::Main, board));
    EXPECT_EQ(board.GooglePlayServiceId, "CgkIauthored_0001");
    EXPECT_EQ(board.GameCenterId, "authored_board");

    // With the list empty even the main name is unknown, so lookups read this list each time and
    // not the configuration.
    controller->leaderboards.clear();
    EXPECT_FALSE(controller->TryGetLeaderboard(LeaderboardNames::Main, board));
}

TEST_F(GameServicesTest, ConnecterRegistersTheControllerAndKeepsAHigherLocalTotal) {
    auto* data =
        Engine::GameObject::Create("Data")->AddComponent<Velvik::Core::Services::DataService>();
    // Set before the connecter exists, because the connecter compares it with the service's score.
    data->Data().RhythmTotalScore = 5;
    std::optional<bool> result;
    GameServicesConnecter connecter([&](bool ok) { result = ok; }, data);
    // Nobody called Auth here and no frame has passed: the connecter reports success from within
    // its constructor.
    EXPECT_EQ(result, true);
    EXPECT_EQ(manager->LeaderboardController(), LeaderboardController::Existing());
    world->Frames(2);
    EXPECT_EQ(data->Data().RhythmTotalScore, 5);  // the service's 0 is lower
    EXPECT_FALSE(world->Logged("Leaderboard not found"));
}

}  // namespace
}  // namespace GameServices::Testing
