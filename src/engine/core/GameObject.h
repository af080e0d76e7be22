#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class Component;
class Transform;
class Scene;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

/// A node of the scene tree: a name, an active flag, a parent, ordered children and components.
/// The first component is always its Transform (or a RectTransform, which replaces it).
/// NOTE: the tree owns objects; keep Handle<GameObject> rather than raw pointers across frames.
class GameObject final : public Object {
public:
    /// Creates an object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t index) const { return _children[index].get(); }
    /// Moves this object under `parent` (none: a root of its scene).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// A descendant by "Child/Grandchild" path, inactive ones included.
    GameObject* Find(const std::string& path) const;
    Scene* GetScene() const;
    std::string Path() const;

    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* AddComponent();
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Searches this object and its descendants depth first, children in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    Component* GetComponent(const TypeInfo& type) const;
    void ForEachInTree(const std::function<void(GameObject&)>& fn, bool includeInactive = true);

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Runtime;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject* object);
    GameObject() = default;
    Component* Attach(std::unique_ptr<Component> component);

    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

/// Destroys an object or a component after `delaySeconds` of game time; zero destroys it at the
/// end of the current frame (it still reads as alive until then).
void Destroy(Object* target, double delaySeconds = 0);
void DestroyImmediate(Object* target);
/// Moves a root object to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* t = GetComponent<T>()) {
        return t;
    }
    for (const auto& child : _children) {
        if (includeInactive || child->_activeSelf) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) {
        return out;
    }
    auto visit = [&](const GameObject& node, auto& self) -> void {
        for (T* t : node.GetComponents<T>()) {
            out.push_back(t);
        }
        for (const auto& child : node._children) {
            if (includeInactive || child->_activeSelf) {
                self(*child, self);
            }
        }
    };
    visit(*this, visit);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* node = this; node; node = node->_parent) {
        if (includeInactive || node->ActiveInHierarchy()) {
            if (T* t = node->GetComponent<T>()) {
                return t;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
