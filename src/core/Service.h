#pragma once

#include "engine/core/Component.h"

namespace Velvik::Core::Services {

/// Base of every service. The locator fills a service's injection slots and then calls Init,
/// once, in the authored order of the locator's children.
class Service : public Engine::Component {
    GW_COMPONENT(Service, Engine::Component)
public:
    virtual void Init() = 0;
};

}  // namespace Velvik::Core::Services
