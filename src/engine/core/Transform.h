#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// Position, rotation and scale of an object relative to its parent. The hierarchy itself lives
/// in GameObject; these are conveniences over it.
class Transform : public Component {
    GW_COMPONENT(Transform, Component)
public:
    Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;

    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;

    void Reflect(FieldVisitor& visitor) override;

    /// Bumped on every change of this transform; lets caches (layout, icons) skip work.
    unsigned Version() const { return _version; }

protected:
    /// Hierarchy or parent geometry changed; rect transforms recompute here.
    virtual void OnParentChanged() {}
    void Touch() { ++_version; }

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};

private:
    friend class GameObject;
    unsigned _version = 0;
};

}  // namespace Engine
