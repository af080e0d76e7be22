#pragma once

#include <array>
#include <memory>

#include "gameservices/FakeLeaderboard.h"
#include "gameservices/IGameService.h"

namespace GameServices {

/// The local back end: signs in at once, keeps a made-up leaderboard of `UserCount` players
/// in memory (values 20 down to 1) and answers score requests after short delays. It never
/// stores a reported score: a read answers 0.
class FakeService final : public IGameService {
public:
    static constexpr int UserCount = 20;
    /// How long a score report and a leaderboard load take, in seconds of real time.
    static constexpr double kLatency = 2.0;

    void Auth(std::function<void(bool)> onComplete, bool silent) override;
    bool IsAuthenticated() const override { return true; }
    Engine::Task ReportAchievementProgress(std::string achievementId, double percent) override;
    Engine::Task ActivateAchievement(std::string achievementId) override;
    Engine::Task LoadLeaderboard(std::string leaderboardGameId, int maxRange, bool onlyFriends,
                                 Platform::TimeScope timeScope,
                                 LeaderboardLoaded onComplete) override;
    Engine::Task ReportScore(std::string leaderboardGameId, int64_t scores,
                             std::function<void(bool)> onComplete) override;
    Engine::Task GetScore(std::string leaderboardGameId,
                          std::function<void(int64_t)> onComplete) override;

    std::shared_ptr<FakeLeaderboard> fakeLeaderboard = std::make_shared<FakeLeaderboard>();
    std::array<std::shared_ptr<FakeScore>, UserCount> otherScores;
};

}  // namespace GameServices
