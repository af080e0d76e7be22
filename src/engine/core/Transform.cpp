/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand by
 * walking up the hierarchy, which GameObject holds. No world value is cached, so a moved parent
 * shows at once in its children, at a cost that grows with depth. World setters convert into the
 * parent's space and go through the local setters, which bump the version.
 */
#include "engine/core/Transform.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(Transform)

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q;
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
}

Matrix4x4 Transform::LocalToWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* parent = Parent();
    // The parent's matrix goes on the left, so a point is transformed by the local matrix first
    // and then by each ancestor in turn.
    return parent ? parent->LocalToWorld() * local : local;
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->LocalToWorld().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->WorldToLocal().MultiplyPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    Transform* parent = Parent();
    // Solves parent * local = world for local; the inverse must stand on the left because
    // quaternion products do not commute.
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    // Multiplies scales per axis and ignores rotation, so it is approximate when a rotated child
    // sits under a non-uniformly scaled parent.
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const {
    return GetGameObject().ChildCount();
}

Transform* Transform::GetChild(size_t index) const {
    // The child is dereferenced unchecked, so index must be below ChildCount().
    return &GetGameObject().Child(index)->GetTransform();
}

void Transform::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("localPosition", _localPosition);
    Vector3 euler = _localRotation.EulerAngles();
    Vector3 before = euler;
    v.Field("localEulerAngles", euler);
    // The quaternion is rebuilt only if the visitor changed the angles; a visitor that merely
    // reads them must not alter the rotation through a lossy round trip.
    if (!(euler == before)) {
        _localRotation = Quaternion::Euler(euler);
    }
    v.Field("localScale", _localScale);
}

}  // namespace Engine
