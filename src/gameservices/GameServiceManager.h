#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "gameservices/IGameService.h"

namespace GameServices {

class IAchievementsController;
class ILeaderboardController;

/// The one front of game services: signs in, reports and reads leaderboard scores and opens
/// the platform's leaderboard and achievements screens. Every request goes to the active back
/// end, which each sign-in replaces; before the first sign-in every request is answered at
/// once with a neutral result. The back end's operations run as frame tasks of this
/// component. The first manager is `Instance` and is kept across scene loads; a later one
/// destroys its object.
class GameServiceManager : public Engine::Component {
    GW_COMPONENT(GameServiceManager, Engine::Component)
public:
    static GameServiceManager* Instance();
    /// The instance, made on a new root object kept across scene loads when there is none,
    /// so the screens that use game services need no scene of their own to carry it.
    static GameServiceManager* Ensure();

    void Auth(std::function<void(bool)> onComplete, bool silent);
    void GetScore(const std::string& leaderboardGameId, std::function<void(int64_t)> onComplete);
    void ReportScore(const std::string& leaderboardGameId, int64_t scores,
                     std::function<void(bool)> onComplete);
    void LoadLeaderboard(const std::string& leaderboardGameId, int maxRange, bool onlyFriends,
                         Platform::TimeScope timeScope, IGameService::LeaderboardLoaded onComplete);
    void ReportProgress(const std::string& achievementId, double percentProgress);
    void ActivateAchievement(const std::string& achievementId);

    /// Open the platform's screens, signing in first while its player is not signed in.
    static void ShowLeaderboard();
    static void ShowAchievements();

    void SetAchievementsController(IAchievementsController* controller) {
        achievementsController = controller;
    }
    void SetLeaderboardController(ILeaderboardController* controller) {
        leaderboardController = controller;
    }
    IAchievementsController* AchievementsController() const { return achievementsController; }
    ILeaderboardController* LeaderboardController() const { return leaderboardController; }
    bool IsAutheticated() const { return ActiveService && ActiveService->IsAuthenticated(); }

    /// NOTE: shared so that a task of a replaced back end keeps it alive until it ends.
    std::shared_ptr<IGameService> ActiveService;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Run(Engine::Task task);
    static void OpenLeaderboardUI();

    // NOTE: not owned; the controllers outlive the manager (the leaderboard controller is a
    // kept single instance).
    IAchievementsController* achievementsController = nullptr;
    ILeaderboardController* leaderboardController = nullptr;
};

}  // namespace GameServices
