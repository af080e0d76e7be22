#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace Velvik::Core::Services {
class DataService;
}

namespace GameServices {

/// Signs in as soon as it is made, registers the leaderboard controller with the manager and
/// takes the service's total rhythm score into the saved data when it is higher.
class GameServicesConnecter {
public:
    /// `resultAction` receives the sign-in's success flag. `dataService` overrides the one of
    /// the service locator (tests).
    explicit GameServicesConnecter(std::function<void(bool)> resultAction = nullptr,
                                   Velvik::Core::Services::DataService* dataService = nullptr);

private:
    void SingInService(std::function<void(bool)> resultAction);
    Velvik::Core::Services::DataService* DataServiceOnce();

    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
};

}  // namespace GameServices
