#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "gameservices/AchievementConfig.h"
#include "gameservices/ILeaderboardController.h"

namespace GameServices {

/// The registry of the app's leaderboards by name. A single instance that creates its own
/// object on first use; it starts with the built-in identifiers and takes those of the
/// configuration passed to `Init` once it has started.
class LeaderboardController : public Engine::Component, public ILeaderboardController {
    GW_COMPONENT(LeaderboardController, Engine::Component)
public:
    /// The instance, created (on a new root object) when there is none.
    static LeaderboardController* Instance();
    /// The instance when one exists.
    static LeaderboardController* Existing();

    void Init(std::shared_ptr<AchievementConfig> achievementConfig);
    bool TryGetLeaderboard(const std::string& leaderboardGameId,
                           Leaderboard& leaderboard) const override;

    std::map<std::string, Leaderboard> leaderboards;
    std::shared_ptr<AchievementConfig> achievementsConfig;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task Starting();
};

}  // namespace GameServices
