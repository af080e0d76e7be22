#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>

#include "core/PrefabAttribute.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"

namespace Velvik::Core::Tools {

/// Find-or-create single instance of T, the derived class itself:
///     class RateUsManager : public Singleton<RateUsManager> {
///         GW_COMPONENT(RateUsManager, Singleton<RateUsManager>) ...
/// `Instance` returns the cached instance, else an active T of the loaded scenes, else the T
/// on an object named after T's full name ("Ns.Sub.Class"; its "(Clone)" as well), else a
/// copy of its PrefabAttribute template, else a new root object of that name.
/// Two or more active instances are a programming error: it is logged ("Too many (") and
/// `Instance` gives none to that caller.
template <class T>
class Singleton : public Engine::Component {
    GW_COMPONENT_TEMPLATE(Singleton, Engine::Component, "Singleton")
public:
    /// Raised with T's type when an instance becomes active (true) or inactive (false).
    static inline Engine::Event<bool, std::type_index> onActivated;
    static inline Engine::Event<bool> OnActivated;

    static T* Instance();
    static void SetInstance(T* instance) { _instance = instance; }
    /// Whether the cached instance is present and alive; never creates one.
    static bool IsAwake() { return static_cast<bool>(_instance); }
    /// `Instance`, made active; moved under `parent` keeping its world position when given.
    static T* Activate(Engine::GameObject* parent = nullptr);
    /// The object's name in the scene: T's namespace-qualified name, dot-separated.
    static std::string FullName();

    /// Moves this object under the object of that name, made as a new root when missing.
    void SetParent(const std::string& parentGOName);
    void CloseWindowAndDestroy() { Engine::Destroy(&GetGameObject()); }

protected:
    void OnEnable() override { RaiseActivated(true); }
    void OnDisable() override { RaiseActivated(false); }
    void OnApplicationQuit() override { _instance = nullptr; }

private:
    static void RaiseActivated(bool enable);
    static Engine::GameObject* FromPrefab(const std::string& name);
    static inline Engine::Handle<T> _instance;
};

template <class T>
T* Singleton<T>::Instance() {
    if (_instance) {
        return _instance.Get();
    }
    Engine::Runtime& runtime = Engine::Runtime::Current();
    _instance = runtime.FindComponent<T>();
    if (_instance) {
        size_t count = runtime.FindComponents<T>().size();
        if (count >= 2) {
            Engine::Log::Error("Too many (" + std::to_string(count) +
                               ") prefab singletons of type: " + T::StaticType().name);
            return nullptr;
        }
        return _instance.Get();
    }
    const std::string name = FullName();
    Engine::GameObject* object = runtime.FindObject(name);
    if (!object) {
        object = runtime.FindObject(name + "(Clone)");
    }
    if (!object) {
        object = FromPrefab(name);
    }
    if (!object) {
        object = Engine::GameObject::Create(name);
    }
    T* component = object->GetComponent<T>();
    if (!component) {
        component = object->AddComponent<T>();
    }
    _instance = component;
    return component;
}

template <class T>
T* Singleton<T>::Activate(Engine::GameObject* parent) {
    T* instance = Instance();
    if (!instance) {
        return nullptr;
    }
    instance->GetGameObject().SetActive(true);
    if (parent) {
        instance->GetGameObject().SetParent(parent, true);
    }
    return instance;
}

template <class T>
std::string Singleton<T>::FullName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : T::StaticType().name;
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
    }
    return name;
}

template <class T>
void Singleton<T>::SetParent(const std::string& parentGOName) {
    if (parentGOName.empty()) {
        return;
    }
    Engine::GameObject* parent = Engine::Runtime::Current().FindObject(parentGOName);
    if (!parent) {
        parent = Engine::GameObject::Create(parentGOName);
    }
    GetGameObject().SetParent(parent, false);
}

template <class T>
void Singleton<T>::RaiseActivated(bool enable) {
    if (onActivated.HasSubscribers()) {
        onActivated.Raise(enable, std::type_index(typeid(T)));
    }
    if (OnActivated.HasSubscribers()) {
        OnActivated.Raise(enable);
    }
}

template <class T>
Engine::GameObject* Singleton<T>::FromPrefab(const std::string& name) {
    if constexpr (HasPrefabAttribute<T>) {
        const PrefabAttribute marker = T::Prefab;
        const std::string resource = marker.Name.empty() ? name : std::string(marker.Name);
        // A template that fails to load leaves the object missing; a plain object follows.
        auto asset = Engine::Prefab::Get("resources/" + resource + ".json");
        return asset ? Engine::Prefab::Instantiate(*asset, nullptr) : nullptr;
    } else {
        (void)name;
        return nullptr;
    }
}

}  // namespace Velvik::Core::Tools
