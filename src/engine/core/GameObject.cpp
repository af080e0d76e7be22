/*
 * Builds, rearranges and searches the scene tree, and manages the components on each object. A
 * parent's child list, or a scene's root list, owns each object through a unique_ptr, so moving an
 * object means moving that pointer and then updating its parent or scene links. When a change
 * flips whether an object is active in the hierarchy, control passes to Lifecycle; SetActive and
 * AddComponent hold this back while the runtime's construction depth is above zero.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->_name = std::move(name);
    // The transform goes on before the object is linked or activated, because other methods use
    // `_transform` without a null check.
    object->Attach(std::make_unique<Transform>());
    // Taken now because `object` is empty once it has been moved into the owning list.
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        parent->_children.push_back(std::move(object));
    } else {
        Scene& scene = Runtime::Current().ActiveScene();
        raw->_scene = &scene;
        scene._roots.push_back(std::move(object));
    }
    // A new object's own flag is true, so this depends on the ancestors: under an inactive parent
    // the object is linked but not activated.
    if (raw->ActiveInHierarchy()) {
        Lifecycle::ActivateTree(*raw);
    }
    return raw;
}

GameObject::~GameObject() {
    // Children first, then components, each in reverse order of creation.
    while (!_children.empty()) {
        _children.pop_back();
    }
    // The transform sits at the front of the list, so it is destroyed last.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* node = this; node; node = node->_parent) {
        if (!node->_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Under an inactive parent the effective state stays inactive either way, so just the flag is
    // stored and no lifecycle call follows.
    bool parentActive = !_parent || _parent->ActiveInHierarchy();
    _activeSelf = active;
    if (!parentActive || Runtime::Current().constructionDepth > 0) {
        return;
    }
    if (active) {
        Lifecycle::ActivateTree(*this);
    } else {
        // Deactivate with the flag still reading true for the callbacks' queries would be
        // wrong: the object is already inactive when OnDisable runs, as users expect.
        Lifecycle::DeactivateTree(*this);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent && (parent || _scene)) {
        return;
    }
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make every walk up the parents endless.
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("Cannot parent an object under its own descendant", this);
            return;
        }
    }
    // World placement and active state must be read while the old parent is still linked;
    // afterwards they would reflect the new one.
    Vector3 worldPos = _transform->Position();
    Quaternion worldRot = _transform->Rotation();
    Vector3 worldScale = _transform->LossyScale();
    bool wasActive = ActiveInHierarchy();

    std::unique_ptr<GameObject> self;
    auto& from = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this object and its
    // whole subtree.
    self = std::move(*it);
    from.erase(it);

    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(self));
        Scene* scene = parent->_scene;
        // Each node stores its own scene pointer, so the whole subtree is updated, inactive nodes
        // included. An object that becomes a root stays in its current scene.
        ForEachInTree([scene](GameObject& node) { node._scene = scene; });
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        _transform->SetPosition(worldPos);
        _transform->SetRotation(worldRot);
        // Local scale is world scale divided by the parent's, per axis: world 6 under a parent of
        // 2 gives 3. Where the parent's axis is 0, the world value is used undivided.
        Vector3 parentScale = parent ? parent->_transform->LossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        _transform->SetLocalScale({safeDiv(worldScale.x, parentScale.x),
                                   safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
    }
    _transform->OnParentChanged();
    _transform->Touch();
    bool nowActive = ActiveInHierarchy();
    // Moving between two active parents, or two inactive ones, triggers no lifecycle call.
    if (wasActive != nowActive) {
        if (nowActive) {
            Lifecycle::ActivateTree(*this);
        } else {
            Lifecycle::DeactivateTree(*this);
        }
    }
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    int from = SiblingIndex();
    // Out-of-range indices are clamped: in a list of four, 9 becomes 3 and -1 becomes 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // `to` is the final position, counted after the removal. Moving A to 2 in A, B, C, D leaves B,
    // C, D, and the insert gives B, C, A, D.
    list.insert(list.begin() + to, std::move(self));
    _transform->Touch();
}

void GameObject::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn this large index into the last position.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Walks the path one part at a time from this object, taking the first child with a matching name.
// A missing part ends the search with null; an empty path returns this object itself.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* node = this;
    size_t start = 0;
    // `start` may equal the path's length after a trailing slash: "a/" then yields one empty part
    // and still finds "a".
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        if (part.empty() || part == ".") {
            // "a//b" and "./a" mean the same as "a/b".
        } else {
            const GameObject* next = nullptr;
            for (const auto& child : node->_children) {
                if (child->_name == part) {
                    next = child.get();
                    break;
                }
            }
            node = next;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<GameObject*>(node);
}

Scene* GameObject::GetScene() const {
    return _scene;
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    // Transforms are kept at index 0 and cached in `_transform`; other components are appended in
    // the order they are added.
    if (auto* transform = dynamic_cast<Transform*>(raw)) {
        if (_transform) {
            // A rect transform replaces the plain one and keeps its placement.
            transform->_localPosition = _transform->_localPosition;
            transform->_localRotation = _transform->_localRotation;
            transform->_localScale = _transform->_localScale;
            // The plain transform was registered when its object activated; it must not stay
            // in the runtime's update list once it is gone.
            if (_transform->_enabledCalled && Runtime::Exists()) {
                Runtime::Current().UnregisterBehaviour(_transform);
            }
            // This assignment destroys the old transform, so the placement copy and the
            // unregistering above have to come first.
            _components.front() = std::move(component);
        } else {
            _components.insert(_components.begin(), std::move(component));
        }
        _transform = transform;
        return raw;
    }
    _components.push_back(std::move(component));
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        Log::Error("Cannot add component of abstract type " + type.name, this);
        return nullptr;
    }
    // Asking for a plain transform when a derived one is present returns the existing one. Asking
    // for a more derived kind goes on to Attach, which replaces the current transform.
    if (type.IsA(Transform::StaticType()) && _transform && _transform->Type().IsA(type)) {
        return _transform;  // already has one of this kind
    }
    Component* added = Attach(type.factory());
    // On an inactive object or during construction, the component is attached without being
    // activated here.
    if (ActiveInHierarchy() && Runtime::Current().constructionDepth == 0) {
        Lifecycle::Activated(*added);
    }
    return added;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // The first match in list order wins, and a component of a derived type counts as a match.
    for (const auto& c : _components) {
        if (c->Type().IsA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    if (!includeInactive && !_activeSelf) {
        return;
    }
    fn(*this);
    // Indexing and rereading the size keeps the loop valid if `fn` appends children, and those are
    // then visited as well. Iterators could be invalidated by the growth.
    for (size_t i = 0; i < _children.size(); ++i) {
        _children[i]->ForEachInTree(fn, includeInactive);
    }
}

void Destroy(Object* target, double delaySeconds) {
    if (!target) {
        return;
    }
    Runtime::Current().ScheduleDestroy(target, delaySeconds);
}

void DestroyImmediate(Object* target) {
    // A null target fails both casts, so nothing happens.
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        Lifecycle::DestroyObject(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        // The owning object keeps using its transform for as long as it lives, so the transform
        // goes only with the object.
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("A transform cannot be destroyed on its own", component);
            return;
        }
        Lifecycle::DestroyComponent(*component);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    if (object->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects", object);
        return;
    }
    Scene& persistent = Runtime::Current().PersistentScene();
    if (object->GetScene() == &persistent) {
        return;
    }
    auto& from = object->GetScene()->_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
    auto self = std::move(*it);
    from.erase(it);
    // Every node's scene pointer must follow the root into the persistent scene. Active flags do
    // not change, so no lifecycle call is made.
    object->ForEachInTree([&](GameObject& node) { node._scene = &persistent; });
    persistent._roots.push_back(std::move(self));
}

}  // namespace Engine
