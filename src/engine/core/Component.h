#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class GameObject;
class Transform;
class FieldVisitor;

/// Base of every behaviour attached to a game object. The runtime calls the lifecycle in this
/// order: Awake (once, when the object is first active), OnEnable, Start (before the first
/// Update), Update and LateUpdate each frame while active and enabled, OnDisable, OnDestroy.
/// See docs/frame.md.
class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Lists the authored fields and injection slots of the class (see FieldVisitor).
    /// Overrides call their base first.
    virtual void Reflect(FieldVisitor& visitor);

    /// Frame tasks owned by this component; they stop when it is destroyed or its object is
    /// deactivated.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Lifecycle;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _destroyed = false;      // OnDestroy delivered
    bool _destroyPending = false;
    int _behaviourSlot = -1;  // index in the runtime's update list, -1 when not in it
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace Engine
