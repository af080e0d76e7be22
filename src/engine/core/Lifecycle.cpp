/*
 * Runs component callbacks in a fixed order and deletes components and objects. ActivateTree and
 * DeactivateTree walk a subtree, an object's own components before its children, and pass each
 * component to Activated or Deactivated, whose flags keep OnEnable and OnDisable paired. The
 * destroy methods disable first, then call OnDestroy, and delete last, so the callbacks run while
 * their objects still exist.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

void Lifecycle::Activated(Component& c) {
    Handle<Component> self(&c);
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        // Awake may have destroyed this component or switched its object off. _awoken stays set,
        // so a later activation goes straight to OnEnable.
        if (!self || !c.GetGameObject().ActiveInHierarchy()) {
            return;
        }
    }
    if (c._enabled && !c._enabledCalled && !c._destroyPending) {
        // Set before the callback, so a nested call cannot enable the component twice.
        c._enabledCalled = true;
        Runtime::Current().RegisterBehaviour(&c);
        c.OnEnable();
    }
}

void Lifecycle::Deactivated(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Runtime::Current().UnregisterBehaviour(&c);
        c.OnDisable();
    }
}

void Lifecycle::ActivateTree(GameObject& root) {
    // A tree still being built gets no callbacks; Prefab walks it once the outermost build has
    // ended.
    if (Runtime::Current().constructionDepth > 0) {
        return;
    }
    Handle<GameObject> self(&root);
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < root._components.size() && self; ++i) {
        if (!root.ActiveInHierarchy()) {
            return;
        }
        Activated(*root._components[i]);
    }
    for (size_t i = 0; i < root._children.size() && self; ++i) {
        GameObject& child = *root._children[i];
        if (child._activeSelf) {
            ActivateTree(child);
        }
    }
}

void Lifecycle::DeactivateTree(GameObject& root) {
    Runtime& runtime = Runtime::Current();
    for (size_t i = 0; i < root._components.size(); ++i) {
        Component& c = *root._components[i];
        Deactivated(c);
        // Deactivating an object ends the frame tasks of its components.
        runtime.Tasks().StopAll(c.Id());
    }
    for (size_t i = 0; i < root._children.size(); ++i) {
        if (root._children[i]->_activeSelf) {
            DeactivateTree(*root._children[i]);
        }
    }
}

void Lifecycle::DestroyComponent(Component& c) {
    GameObject& owner = c.GetGameObject();
    Deactivated(c);
    // A component that never awoke gets no OnDestroy.
    if (c._awoken && !c._destroyed) {
        c._destroyed = true;
        c.OnDestroy();
    }
    // Comes after the callbacks, so tasks they started under this id end too.
    Runtime::Current().Tasks().StopAll(c.Id());
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list before it is deleted, so the destructor runs when the list no
        // longer holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Visits inactive children too: a component that awoke and was later switched off still gets its
// OnDestroy.
void Lifecycle::CallDestroy(GameObject& object) {
    Runtime& runtime = Runtime::Current();
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._awoken && !c._destroyed) {
            c._destroyed = true;
            c.OnDestroy();
        }
        runtime.Tasks().StopAll(c.Id());
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        CallDestroy(*object._children[i]);
    }
}

void Lifecycle::DestroyObject(GameObject& object) {
    if (object.ActiveInHierarchy()) {
        DeactivateTree(object);
    }
    CallDestroy(object);
    std::unique_ptr<GameObject> doomed;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            doomed = std::move(*it);
            list.erase(it);
        }
    };
    if (object._parent) {
        take(object._parent->_children);
    } else if (object._scene) {
        take(object._scene->_roots);
    }
    // `doomed` deletes the subtree here; the slot table forgets every id inside it.
}

}  // namespace Engine
