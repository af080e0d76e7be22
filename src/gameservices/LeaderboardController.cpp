/*
 * Maps leaderboard names to their platform identifiers. `Awake` claims the single instance and
 * fills the map from a default configuration, so lookups work at once; a coroutine begun in
 * `Start` waits for `Init` to supply a configuration and then rebuilds the map from it. `Init` may
 * come before or after `Start`.
 */
#include "gameservices/LeaderboardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameservices/LeaderboardNames.h"

namespace GameServices {
namespace {
Engine::Handle<LeaderboardController> g_controller;
}  // namespace

GW_REGISTER_COMPONENT(LeaderboardController)

LeaderboardController* LeaderboardController::Existing() {
    return g_controller.Get();
}

LeaderboardController* LeaderboardController::Instance() {
    if (!g_controller) {
        // The new component's `Awake` sets the handle that is returned below.
        Engine::GameObject::Create("LeaderboardController")->AddComponent<LeaderboardController>();
    }
    return g_controller.Get();
}

void LeaderboardController::Awake() {
    // A second controller removes its whole object and leaves the first one's handle and map
    // alone.
    if (g_controller && g_controller.Get() != this) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    g_controller = this;
    const AchievementConfig builtIn;
    leaderboards = {
        {LeaderboardNames::Main, Leaderboard{builtIn.KeyLeadBoardGooglePlayServiceId(),
                                             builtIn.KeyLeadBoardGameCenterServiceId()}}};
}

void LeaderboardController::Start() {
    if (g_controller.Get() == this) {
        StartCoroutine(Starting());
    }
}

void LeaderboardController::OnDestroy() {
    if (g_controller.Get() == this) {
        g_controller = nullptr;
    }
}

void LeaderboardController::Init(std::shared_ptr<AchievementConfig> achievementConfig) {
    achievementsConfig = std::move(achievementConfig);
}

Engine::Task LeaderboardController::Starting() {
    co_await Engine::NextFrame();
    // Waits for as long as no configuration is given. The map is rebuilt once, so an `Init` after
    // that point stores its configuration without changing the identifiers.
    co_await Engine::Until([this] { return achievementsConfig != nullptr; });
    // Replaces the whole map, so entries added to it earlier are lost.
    leaderboards = {{LeaderboardNames::Main,
                     Leaderboard{achievementsConfig->KeyLeadBoardGooglePlayServiceId(),
                                 achievementsConfig->KeyLeadBoardGameCenterServiceId()}}};
    Engine::Log::Info("Leaderboard controller started!");
    if (!GetGameObject().Parent()) {
        Engine::DontDestroyOnLoad(&GetGameObject());
    }
}

bool LeaderboardController::TryGetLeaderboard(const std::string& leaderboardGameId,
                                              Leaderboard& leaderboard) const {
    // An empty registry clears the caller's record, while an unknown name leaves it untouched, so
    // only the return value tells whether the record is valid.
    if (leaderboards.empty()) {
        leaderboard = {};
        return false;
    }
    auto it = leaderboards.find(leaderboardGameId);
    if (it == leaderboards.end()) {
        return false;
    }
    // The caller gets a copy, which later changes to the registry do not reach.
    leaderboard = it->second;
    return true;
}

}  // namespace GameServices
