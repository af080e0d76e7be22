/*
 * Keeps one table of factories for the whole process, guarded by a mutex that each public call
 * takes. Create looks a name up under the lock and runs the factory outside it.
 */
#include "engine/render3d/StateBehaviourRegistry.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> factories;
    // Names already warned about; they stay here even after a later Register.
    std::set<std::string, std::less<>> reported;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

void StateBehaviourRegistry::Register(const std::string& name, Factory factory) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    // A second registration under the same name replaces the first.
    r.factories[name] = std::move(factory);
}

void StateBehaviourRegistry::Unregister(const std::string& name) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    r.factories.erase(name);
}

bool StateBehaviourRegistry::Has(std::string_view name) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    return r.factories.find(name) != r.factories.end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    // Copied under the lock and called after its release, so a factory may use the registry itself
    // without deadlock, and a concurrent Unregister cannot destroy it during the call.
    Factory factory;
    {
        Registry& r = Instance();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(name);
        if (it == r.factories.end()) {
            if (r.reported.insert(std::string(name)).second) {
                Log::Warning("Animation state behaviour '" + std::string(name) +
                             "' is not registered; the state plays without it");
            }
            return nullptr;
        }
        factory = it->second;
    }
    return factory();
}

}  // namespace Engine
