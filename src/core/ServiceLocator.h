#pragma once

#include <typeindex>
#include <unordered_map>

#include "core/Service.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace Velvik::Core::Services {

/// Registers the services on its direct children under their registration types, then fills
/// and initialises them one by one in child order. Components later ask it to fill their own
/// injection slots. Registration and lookup are by exact type: a slot declared with a
/// service's concrete class stays empty when the service is registered under an interface.
class ServiceLocator : public Engine::Component {
    GW_COMPONENT(ServiceLocator, Engine::Component)
public:
    /// The locator created most recently, or none.
    static ServiceLocator* Default();

    template <class T>
    T* GetService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        if (it == _services.end() || !it->second) {
            // Asking for an unregistered type is a programming error; it must not crash.
            ReportMissing(std::type_index(typeid(T)));
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.Get());
    }
    template <class T>
    bool HasService() const {
        return HasServiceType(std::type_index(typeid(T)));
    }
    /// Registers `service` under T unless T is taken already.
    template <class T>
    void BindService(Service* service) {
        BindAs(std::type_index(typeid(T)), service);
    }
    /// Fills the injection slots that `type` declares (none: the component's own class).
    static void InjectServicesInComponent(ServiceLocator* locator, Engine::Component* component,
                                          const Engine::TypeInfo* type = nullptr);
    /// The registration type a service class declares, if any.
    static bool RegistrationType(Service& service, std::type_index& out);

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindAs(std::type_index type, Service* service);
    static void ReportMissing(std::type_index type);
    bool HasServiceType(std::type_index type) const {
        auto it = _services.find(type);
        return it != _services.end() && it->second;
    }
    Engine::Object* Lookup(std::type_index type) const;

    bool _dontDestroyOnLoad = false;
    std::unordered_map<std::type_index, Engine::Handle<Service>> _services;
};

}  // namespace Velvik::Core::Services
