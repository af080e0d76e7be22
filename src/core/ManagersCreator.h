#pragma once

#include "core/DataService.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace Velvik::Core::Tools {

/// Receives the data service when it starts. The score merge after sign-in lives in the
/// sign-in flow of the game services, not here.
class ManagersCreator : public Engine::Component {
    GW_COMPONENT(ManagersCreator, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;
    Services::DataService* GetDataService() const { return _dataService.Get(); }

protected:
    void Start() override;

private:
    Engine::Handle<Services::DataService> _dataService;
    Engine::AssetKey achievementConfig;  // authored, unused
};

}  // namespace Velvik::Core::Tools
