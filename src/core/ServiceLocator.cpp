/*
 * Builds a map from type to service and fills injection slots from it. A class describes its
 * registration type and its slots in Reflect, which is run here with a binder or an injector
 * visitor instead of one that handles stored values. Awake drives the whole sequence, and later
 * callers reach the result through Default.
 */
#include "core/ServiceLocator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"

namespace Velvik::Core::Services {
namespace {
Engine::Handle<ServiceLocator> g_default;
}

GW_REGISTER_COMPONENT(Service)
GW_REGISTER_COMPONENT(ServiceLocator)

ServiceLocator* ServiceLocator::Default() {
    return g_default.Get();
}

void ServiceLocator::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_dontDestroyOnLoad", _dontDestroyOnLoad);
}

bool ServiceLocator::RegistrationType(Service& service, std::type_index& out) {
    // The binder only collects the type given to Bind. When there is none, out is left untouched.
    Engine::FieldVisitor binder = Engine::FieldVisitor::Binder();
    service.Reflect(binder);
    if (!binder.HasBinding()) {
        return false;
    }
    out = binder.Binding();
    return true;
}

void ServiceLocator::ReportMissing(std::type_index type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. On failure the raw type name is
    // logged.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    Engine::Log::Error(std::string("Service not registered: ") +
                       (status == 0 && name ? name.get() : type.name()));
}

void ServiceLocator::BindAs(std::type_index type, Service* service) {
    // The first live registration wins; an entry whose service has been destroyed can be replaced.
    if (!HasServiceType(type)) {
        _services[type] = Engine::Handle<Service>(service);
    }
}

Engine::Object* ServiceLocator::Lookup(std::type_index type) const {
    auto it = _services.find(type);
    return it == _services.end() ? nullptr : it->second.Get();
}

void ServiceLocator::InjectServicesInComponent(ServiceLocator* locator,
                                               Engine::Component* component,
                                               const Engine::TypeInfo* type) {
    if (!locator || !component) {
        return;
    }
    Engine::FieldVisitor injector = Engine::FieldVisitor::Injector(
        *component, type, [locator](std::type_index t) { return locator->Lookup(t); });
    component->Reflect(injector);
}

void ServiceLocator::Awake() {
    // Set before any Init runs, so services can already use Default there.
    g_default = this;
    _services.clear();
    Engine::GameObject& self = GetGameObject();
    std::vector<Engine::Handle<Service>> services;
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        if (auto* service = self.Child(i)->GetComponent<Service>()) {
            services.emplace_back(service);
            // std::type_index has no default constructor; void is just a placeholder.
            std::type_index type = std::type_index(typeid(void));
            if (RegistrationType(*service, type)) {
                BindAs(type, service);
            }
        }
    }
    // A second pass, so a service can receive one that sits later among the children. That later
    // one is registered but not yet initialised. Services without a registration type are still
    // injected and initialised.
    for (auto& service : services) {
        // An earlier Init may have destroyed this service.
        if (service) {
            InjectServicesInComponent(this, service.Get());
            service->Init();
        }
    }
    if (_dontDestroyOnLoad && !self.Parent()) {
        Engine::DontDestroyOnLoad(&self);
    }
}

void ServiceLocator::OnDestroy() {
    // A newer locator may have taken the default place and must keep it.
    if (g_default.Get() == this) {
        g_default = nullptr;
    }
}

}  // namespace Velvik::Core::Services
