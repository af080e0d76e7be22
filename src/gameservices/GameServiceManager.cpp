/*
 * Routes game-service requests from the app to the active back end and shows the platform's own
 * screens. A request first checks for a signed-in service, then has that service make a task,
 * which runs as a coroutine of this component together with a shared reference to the service. The
 * static screen openers sign in first when the platform's player is not signed in, creating a
 * manager if necessary. One global handle, set in `Awake` and cleared in `OnDestroy`, decides
 * which manager is the real one.
 */
#include "gameservices/GameServiceManager.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameservices/FakeService.h"
#include "platform/ISocialPlatform.h"
#include "platform/Sdks.h"

namespace GameServices {
namespace {
Engine::Handle<GameServiceManager> g_instance;
constexpr const char* kNotAuthenticated = "Game service didn't authenticate!";

// The parameters live in the coroutine's frame, so the service stays alive until the inner task
// has finished. A back end's task works on the service's members through a plain `this`, which
// would dangle if a new sign-in released the last reference midway.
Engine::Task KeepWhile(std::shared_ptr<IGameService> keep, Engine::Task task) {
    co_await std::move(task);
    (void)keep;
}

const char* ServiceName(const IGameService& service) {
    // The cast gives the local back end a readable name; `typeid` names differ between compilers.
    return dynamic_cast<const FakeService*>(&service) ? "FakeService" : typeid(service).name();
}
}  // namespace

GW_REGISTER_COMPONENT(GameServiceManager)

GameServiceManager* GameServiceManager::Instance() {
    return g_instance.Get();
}

GameServiceManager* GameServiceManager::Ensure() {
    // Creation relies on `Awake` to fill the handle, so `AddComponent` has to run it before
    // returning; otherwise the final line would return null.
    if (!g_instance) {
        Engine::GameObject* object = Engine::GameObject::Create("GameServiceManager");
        object->AddComponent<GameServiceManager>();
        Engine::DontDestroyOnLoad(object);
    }
    return g_instance.Get();
}

void GameServiceManager::Awake() {
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(&GetGameObject());  // a scene loaded again brings a second one
        return;
    }
    g_instance = this;
}

void GameServiceManager::Start() {
    // The first test keeps a duplicate, which `Awake` has already sent to destruction, from being
    // marked as kept.
    if (g_instance.Get() == this && !GetGameObject().Parent()) {
        Engine::DontDestroyOnLoad(&GetGameObject());
    }
}

void GameServiceManager::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the manager that stays.
    if (g_instance.Get() == this) {
        g_instance = nullptr;
    }
}

void GameServiceManager::Run(Engine::Task task) {
    // Takes the service active at this moment, so call it directly after that service has made the
    // task.
    StartCoroutine(KeepWhile(ActiveService, std::move(task)));
}

void GameServiceManager::Auth(std::function<void(bool)> onComplete, bool silent) {
    // Every sign-in starts with a new service, so the user's standing on the local board returns
    // to value 0 and place -1.
    ActiveService = std::make_shared<FakeService>();
    // Assigning `ActiveService` from inside the completion would otherwise destroy the service
    // while its `Auth` is still running.
    auto service = ActiveService;  // the completion may sign in again
    service->Auth(std::move(onComplete), silent);
}

void GameServiceManager::GetScore(const std::string& leaderboardGameId,
                                  std::function<void(int64_t)> onComplete) {
    // A refusal completes inside this call, so callers must be ready for their completion to run
    // before it returns.
    if (!IsAutheticated()) {
        Engine::Log::Info(kNotAuthenticated);
        if (onComplete) {
            onComplete(0);
        }
        return;
    }
    Engine::Log::Info(std::string("Game service: ") + ServiceName(*ActiveService));
    Run(ActiveService->GetScore(leaderboardGameId, std::move(onComplete)));
}

void GameServiceManager::ReportScore(const std::string& leaderboardGameId, int64_t scores,
                                     std::function<void(bool)> onComplete) {
    if (!IsAutheticated()) {
        Engine::Log::Info(kNotAuthenticated);
        if (onComplete) {
            onComplete(false);
        }
        return;
    }
    Run(ActiveService->ReportScore(leaderboardGameId, scores, std::move(onComplete)));
}

void GameServiceManager::LoadLeaderboard(const std::string& leaderboardGameId, int maxRange,
                                         bool onlyFriends, Platform::TimeScope timeScope,
                                         IGameService::LeaderboardLoaded onComplete) {
    if (!IsAutheticated()) {
        Engine::Log::Info(kNotAuthenticated);
        if (onComplete) {
            // A refused load passes two null pointers, which the completion has to check before
            // use.
            onComplete(nullptr, nullptr);
        }
        return;
    }
    Run(ActiveService->LoadLeaderboard(leaderboardGameId, maxRange, onlyFriends, timeScope,
                                       std::move(onComplete)));
}

void GameServiceManager::ReportProgress(const std::string& achievementId, double percentProgress) {
    // Without a signed-in service the progress is dropped silently; there is no completion to tell
    // the caller.
    if (IsAutheticated()) {
        Run(ActiveService->ReportAchievementProgress(achievementId, percentProgress));
    }
}

void GameServiceManager::ActivateAchievement(const std::string& achievementId) {
    if (IsAutheticated()) {
        Run(ActiveService->ActivateAchievement(achievementId));
    }
}

void GameServiceManager::OpenLeaderboardUI() {
    Engine::Log::Info("ShowLeaderboardUI start!");
    Platform::ISocialPlatform* social = Platform::Sdks::Social();
    if (!social) {
        Engine::Log::Warning("Game services: no platform leaderboard screen on this device");
        return;
    }
    std::vector<Platform::SocialScoreRow> rows;
    std::string title = "Leaderboard";
    GameServiceManager* manager = Instance();
    if (manager && manager->IsAutheticated()) {
        // Only the local back end supplies rows here. With any other service, or before sign-in,
        // the screen is opened with the title and an empty list.
        if (auto* fake = dynamic_cast<FakeService*>(manager->ActiveService.get())) {
            for (const Platform::IScore* s : fake->fakeLeaderboard->scores()) {
                // Rows keep the board's order: the first holds place 1 and value 20, and once a
                // score has been reported the user's row comes last.
                rows.push_back({s->rank(), s->userID(), s->value()});
            }
        }
    }
    social->ShowLeaderboardUI(title, rows);
}

void GameServiceManager::ShowLeaderboard() {
    Platform::ISocialPlatform* social = Platform::Sdks::Social();
    // This asks the platform about its player, not the manager about its service. Without a
    // platform object the sign-in still runs, and opening the screen then ends with a logged
    // warning.
    if (social && social->LocalUserAuthenticated()) {
        OpenLeaderboardUI();
        return;
    }
    Engine::Log::Info("User didn't authenticate! Try auth..");
    GameServiceManager* manager = Ensure();
    manager->Auth(
        [](bool ok) {
            if (!ok) {
                Engine::Log::Info("User didn't authenticate! Cancel.");
                return;
            }
            OpenLeaderboardUI();
        },
        false);
}

void GameServiceManager::ShowAchievements() {
    Platform::ISocialPlatform* social = Platform::Sdks::Social();
    // Captures nothing and looks the platform up again, because it may run later, from the
    // sign-in's completion.
    auto open = [] {
        Engine::Log::Info("ShowAchievementsUI start!");
        if (Platform::ISocialPlatform* s = Platform::Sdks::Social()) {
            s->ShowAchievementsUI();
        }
    };
    if (social && social->LocalUserAuthenticated()) {
        open();
        return;
    }
    Engine::Log::Info("User didn't authenticate! Try auth..");
    GameServiceManager* manager = Ensure();
    manager->Auth(
        [open](bool ok) {
            if (!ok) {
                Engine::Log::Info("User didn't authenticate! Cancel.");
                return;
            }
            open();
        },
        false);
}

}  // namespace GameServices
