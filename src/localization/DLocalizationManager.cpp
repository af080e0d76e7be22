/*
 * Supplies the one localization manager, either as a component in a running engine or as a
 * free-standing object without one. Both kinds are cached in one static record, and the engine's
 * takes over as soon as a runtime exists.
 */
#include "localization/DLocalizationManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace DTools {
namespace {

struct Shared {
    Engine::Handle<DLocalizationManager> instance;
    // Without a running engine (tools, tests of plain code) the manager lives on its own.
    std::unique_ptr<DLocalizationManager> detached;
};

Shared& Cache() {
    static Shared shared;
    return shared;
}

// Both settings are assigned before `Init` is called.
void Configure(DLocalizationManager& manager) {
    manager.resource = "Localization";
    manager.runtimeLanguageDefinition = true;
    manager.Init(false);
}

}  // namespace

GW_REGISTER_COMPONENT(DLocalizationManager)

DLocalizationManager& DLocalizationManager::Instance() {
    Shared& cache = Cache();
    if (!Engine::Runtime::Exists()) {
        if (!cache.detached) {
            cache.detached = std::make_unique<DLocalizationManager>();
            Configure(*cache.detached);
        }
        return *cache.detached;
    }
    // Destroys the free-standing manager, so references obtained before the engine started must
    // not be kept.
    cache.detached.reset();
    if (!cache.instance) {
        // A manager already present in the engine is used with its own settings; only one created
        // here is configured.
        cache.instance = Engine::Runtime::Current().FindComponent<DLocalizationManager>();
    }
    if (!cache.instance) {
        Engine::GameObject* object = Engine::GameObject::Create("Auto_DLocalizationManager");
        auto* manager = object->AddComponent<DLocalizationManager>();
        cache.instance = manager;
        Configure(*manager);
    }
    return *cache.instance;
}

void DLocalizationManager::ResetInstance() {
    Shared& cache = Cache();
    // Only forgets the component without destroying its object, so the next `Instance` call can
    // find it again.
    cache.instance = nullptr;
    cache.detached.reset();
}

}  // namespace DTools
