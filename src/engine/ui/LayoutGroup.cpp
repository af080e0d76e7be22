/*
 * Does the groundwork for groups that place children: gathers those that take part, keeps size
 * totals per axis, and turns padding and alignment into offsets and child rectangles. The
 * horizontal input step has to run first, as it rebuilds the child list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(LayoutGroup)

RectTransform& LayoutGroup::Rect() const {
    // A missing rectangle transform is added on first use, even though the method is const.
    if (auto* rt = UiAs<RectTransform>(&GetGameObject().GetTransform())) {
        return *rt;
    }
    return *GetGameObject().AddComponent<RectTransform>();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Horizontal input comes first in every pass, so the child list is gathered here.
    _children.clear();
    const GameObject& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        auto* rt = UiAs<RectTransform>(&child->GetTransform());
        if (rt && child->ActiveSelf() && !LayoutUtility::IgnoresLayout(*rt)) {
            _children.push_back(rt);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on anchors numbered row by row, three to a row: 5 gives column 2 (1.0) and row 1
    // (0.5).
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const float available = axis == 0 ? Rect().Size().x : Rect().Size().y;
    const float surplus = available - required;
    // Width 200, padding 10 on both sides and content 100 leave a surplus of 80, so centred
    // content starts at 10 + 40 = 50. Oversized content makes the surplus negative and, unless
    // aligned left or top, starts before the padding.
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos) {
    // The size delta equals the real size only while both anchors coincide on this axis.
    const float size = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
    SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("padding", _padding);
    v.Field("childAlignment", _childAlignment);
}

}  // namespace Engine
