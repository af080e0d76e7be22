/*
 * Plays a game service entirely in memory. Sign-in fills a fixed set of made-up entries and resets
 * the user's own; a score report rebuilds the board from both, and a load hands that same board
 * out after a wait. All operations share one leaderboard object, so sign-in has to come first for
 * the made-up entries to exist.
 */
#include "gameservices/FakeService.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "gameservices/GameServiceManager.h"
#include "gameservices/ILeaderboardController.h"

namespace GameServices {

void FakeService::Auth(std::function<void(bool)> onComplete, bool) {
    Engine::Log::Info("Fake auth service!");
    fakeLeaderboard->currentMaxRange = 999;
    for (int i = 0; i < UserCount; ++i) {
        std::string name = std::to_string(i) + "st user. ";
        if (Engine::Random::Shared().Unit() > 0.5) {
            name += " bla bla bla bla bla";
        }
        // Values fall as places rise: i = 0 gives value 20 at place 1, and i = 19 gives value 1 at
        // place 20.
        otherScores[i] = std::make_shared<FakeScore>(UserCount - i, i + 1, std::move(name));
    }
    // The user's entry is not listed yet; the first score report adds it.
    fakeLeaderboard->currentScores.assign(otherScores.begin(), otherScores.end());
    FakeScore& me = *fakeLeaderboard->userScore;
    me.currentUserId = "ME";
    me.curValue = 0;
    me.currentRank = -1;
    if (onComplete) {
        onComplete(true);
    }
}

Engine::Task FakeService::ReportAchievementProgress(std::string, double) {
    co_await Engine::NextFrame();
}

Engine::Task FakeService::ActivateAchievement(std::string) {
    co_await Engine::NextFrame();
}

Engine::Task FakeService::LoadLeaderboard(std::string, int, bool, Platform::TimeScope,
                                          LeaderboardLoaded onComplete) {
    co_await Engine::RealSeconds(kLatency);
    if (onComplete) {
        // Both pointers are borrowed from this service, so they are good only while it and its
        // board live.
        onComplete(fakeLeaderboard.get(), fakeLeaderboard->userScore.get());
    }
}

Engine::Task FakeService::ReportScore(std::string, int64_t scores,
                                      std::function<void(bool)> onComplete) {
    // Starting again from the made-up entries keeps repeated reports from listing the user twice:
    // the board has 21 entries after every report, with the user's last whatever its place.
    fakeLeaderboard->currentScores.assign(otherScores.begin(), otherScores.end());
    fakeLeaderboard->currentScores.push_back(fakeLeaderboard->userScore);
    // The made-up board places the user at the lowest place among the entries it beats; a
    // total that beats none has no place.
    int rank = -1;
    for (const auto& other : otherScores) {
        if (other && other->curValue < scores && other->currentRank > rank) {
            rank = other->currentRank;
        }
    }
    FakeScore& me = *fakeLeaderboard->userScore;
    me.currentUserId = "ME";
    me.currentRank = rank;
    me.curValue = scores;
    // The board already shows the new total during this wait; only the answer is delayed.
    co_await Engine::RealSeconds(kLatency);
    if (onComplete) {
        onComplete(true);
    }
}

Engine::Task FakeService::GetScore(std::string leaderboardGameId,
                                   std::function<void(int64_t)> onComplete) {
    int64_t score = 0;
    Leaderboard board;
    GameServiceManager* manager = GameServiceManager::Instance();
    // Null until a controller has been registered with the manager, which is handled like an
    // unknown name.
    ILeaderboardController* controller = manager ? manager->LeaderboardController() : nullptr;
    if (!controller || !controller->TryGetLeaderboard(leaderboardGameId, board)) {
        // Callers show their local total meanwhile; a neutral answer lets them stop waiting.
        Engine::Log::Warning("Leaderboard not found");
    }
    if (onComplete) {
        onComplete(score);
    }
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

}  // namespace GameServices
