#pragma once

namespace Engine {

class Component;
class GameObject;

/// Delivers Awake/OnEnable/OnDisable/OnDestroy as objects activate, deactivate and die.
/// Internal to the engine core.
class Lifecycle {
public:
    static void Activated(Component& c);
    static void Deactivated(Component& c);
    /// After an object's active-in-hierarchy state changed, walk its subtree.
    static void ActivateTree(GameObject& root);
    static void DeactivateTree(GameObject& root);
    static void DestroyComponent(Component& c);
    static void DestroyObject(GameObject& object);

private:
    static void CallDestroy(GameObject& object);
};

}  // namespace Engine
