/*
 * Connects game services at start-up: it signs in through the manager, then registers the
 * leaderboard controller and asks for the main score. The answer can only raise the total in the
 * saved data. The callbacks hold handles and values but never this object, so it may be gone
 * before they run.
 */
#include "gameservices/GameServicesConnecter.h"

#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Log.h"
#include "gameservices/GameServiceManager.h"
#include "gameservices/LeaderboardController.h"
#include "gameservices/LeaderboardNames.h"

namespace GameServices {
using Velvik::Core::Services::DataService;

GameServicesConnecter::GameServicesConnecter(std::function<void(bool)> resultAction,
                                             DataService* dataService)
    : _dataService(dataService) {
    SingInService(std::move(resultAction));
}

DataService* GameServicesConnecter::DataServiceOnce() {
    // Looked up on first need and then remembered. With no locator the result is null: sign-in
    // still goes ahead, and the score answer is ignored.
    if (!_dataService) {
        if (auto* locator = Velvik::Core::Services::ServiceLocator::Default()) {
            _dataService = locator->GetService<DataService>();
        }
    }
    return _dataService.Get();
}

void GameServicesConnecter::SingInService(std::function<void(bool)> resultAction) {
    GameServiceManager* manager = GameServiceManager::Instance();
    if (!manager) {
        Engine::Log::Error("Game services: no GameServiceManager in the scene");
        if (resultAction) {
            resultAction(false);
        }
        return;
    }
    DataService* data = DataServiceOnce();
    Engine::Handle<DataService> dataHandle(data);
    manager->Auth(
        [resultAction = std::move(resultAction), dataHandle](bool result) {
            // Fetched again because the manager may have gone by the time sign-in completes.
            GameServiceManager* m = GameServiceManager::Instance();
            if (result && m) {
                // Must come before the score request, since the local service looks the board's
                // name up through this controller.
                m->SetLeaderboardController(LeaderboardController::Instance());
                m->GetScore(LeaderboardNames::Main, [dataHandle](int64_t v) {
                    DataService* d = dataHandle.Get();
                    // Saved with the next save of the record, like every other change.
                    if (d && d->Data().RhythmTotalScore < v) {
                        d->Data().RhythmTotalScore = v;
                    }
                });
            }
            if (resultAction) {
                // Reports the sign-in alone; the outcome of the score request is not part of it.
                resultAction(result);
            }
        },
        false);
}

}  // namespace GameServices
