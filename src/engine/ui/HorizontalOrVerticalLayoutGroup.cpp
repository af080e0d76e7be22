/*
 * Holds the layout shared by rows and columns; isVertical tells which of the two is being laid
 * out. CalcAlongAxis adds up the children's wishes for one axis and stores the totals, and
 * SetChildrenAlongAxis later reads those totals to divide the real size. The calculation for an
 * axis must therefore run before its placement. Both get each child's numbers from ChildSizes, so
 * the control and force expand flags affect measuring and placing alike.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GW_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    // Index 0 is the width and index 1 the height, matching the axis numbers used throughout.
    _forceExpand[0] = width;
    _forceExpand[1] = height;
}

void HorizontalOrVerticalLayoutGroup::SetChildControl(bool width, bool height) {
    _control[0] = width;
    _control[1] = height;
}

// Without control the child's size delta serves as both minimum and preferred size, so its own
// size can't be squeezed. Force expand is applied afterwards and covers that case too: the child
// then gets a larger slot but keeps its size.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    if (!_control[axis]) {
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (_forceExpand[axis]) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // False when axis is the one the children are lined up on: a row (isVertical false) gives
    // false for axis 0 and true for axis 1.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the line children overlap in extent, so the largest one decides instead of
            // the sum.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Every child added a gap, but the last has none after it: three children of 50 with spacing
    // 10 and padding 20 total 20 + 180 - 10 = 190. An empty group has no gap to take back and
    // stays at its padding.
    if (!alongOtherAxis && !Children().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // A child's minimum may exceed its preferred size, so the total is raised to keep preferred
    // from falling below minimum.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = axis == 0 ? Rect().Size().x : Rect().Size().y;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : Children()) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // With an inner size of 80, minimum 20 and preferred 50, a rigid child gets 50 and a
            // flexible one 80. Taking the maximum with min keeps the upper bound from dropping
            // below the lower one, which std::clamp requires.
            const float required = std::clamp(
                inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (_control[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
                SetChildPositionAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = axis == 0 ? _padding.left : _padding.top;
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is moved by the alignment; otherwise
        // each unit of flexibility earns an equal share. A size of 400 with preferred 300 and
        // total flexibility 2 gives 50 per unit.
        if (TotalFlexible(axis) == 0) {
            pos = StartOffset(axis, TotalPreferred(axis) - padding);
        } else {
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minMaxLerp = 0;
    // Tells how far children grow from minimum to preferred: size 150 between totals 100 and 200
    // gives 0.5. Equal totals are skipped because the division would be by zero.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minMaxLerp =
            Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    for (RectTransform* child : Children()) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize =
            Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (_control[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
            // The slot still advances by childSize, and the child is aligned inside it: an 80 wide
            // child in a 120 slot at alignment 0.5 starts 20 in.
            SetChildPositionAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("spacing", _spacing);
    v.Field("childForceExpandWidth", _forceExpand[0]);
    v.Field("childForceExpandHeight", _forceExpand[1]);
    v.Field("childControlWidth", _control[0]);
    v.Field("childControlHeight", _control[1]);
}

}  // namespace Engine
