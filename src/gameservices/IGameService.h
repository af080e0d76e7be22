#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Task.h"
#include "platform/ILeaderboard.h"
#include "platform/IScore.h"

namespace GameServices {

/// A game-services back end. The operations return frame tasks that the manager runs; their
/// completions are called from those tasks, on the main thread.
class IGameService {
public:
    using LeaderboardLoaded = std::function<void(Platform::ILeaderboard*, const Platform::IScore*)>;

    virtual ~IGameService() = default;
    virtual void Auth(std::function<void(bool)> onComplete, bool silent) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual Engine::Task ReportAchievementProgress(std::string achievementId, double percent) = 0;
    virtual Engine::Task ActivateAchievement(std::string achievementId) = 0;
    virtual Engine::Task LoadLeaderboard(std::string leaderboardGameId, int maxRange,
                                         bool onlyFriends, Platform::TimeScope timeScope,
                                         LeaderboardLoaded onComplete) = 0;
    virtual Engine::Task ReportScore(std::string leaderboardGameId, int64_t scores,
                                     std::function<void(bool)> onComplete) = 0;
    virtual Engine::Task GetScore(std::string leaderboardGameId,
                                  std::function<void(int64_t)> onComplete) = 0;
};

}  // namespace GameServices
