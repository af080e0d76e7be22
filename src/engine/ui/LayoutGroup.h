#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"

namespace Engine {

class RectTransform;

/// Base of the layout groups: places the active children of its object (except those whose
/// LayoutElement ignores layout) inside its rectangle less the padding, and reports the sizes
/// they need together to whoever lays it out in turn. Children are pinned to the upper-left
/// corner; positions count from the top-left, down and right.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
    GW_COMPONENT(LayoutGroup, Component)
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    RectTransform& Rect() const;
    const std::vector<RectTransform*>& Children() const { return _children; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return _totalMin[axis]; }
    float TotalPreferred(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return _totalFlexible[axis]; }
    /// 0, 0.5 or 1: where the alignment puts children along an axis.
    float AlignmentOnAxis(int axis) const;
    /// Where content of `requiredSpaceWithoutPadding` starts, from the top or left edge.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Pins `child` at `pos` from the top or left edge with `size` along `axis`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    /// The same, keeping the child's own size.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

}  // namespace Engine
