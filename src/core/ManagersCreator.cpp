/*
 * Asks the default locator to fill the data service slot at start. Without a locator the request
 * does nothing and the slot stays empty.
 */
#include "core/ManagersCreator.h"

#include "core/ServiceLocator.h"

namespace Velvik::Core::Tools {

GW_REGISTER_COMPONENT(ManagersCreator)

void ManagersCreator::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Inject("_dataService", &ManagersCreator::_dataService);
    v.Field("achievementConfig", achievementConfig);
}

void ManagersCreator::Start() {
    Services::ServiceLocator::InjectServicesInComponent(Services::ServiceLocator::Default(), this);
}

}  // namespace Velvik::Core::Tools
