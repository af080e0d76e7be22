#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Lays children out in a row or a column with `Spacing` between them. With child control on
/// an axis, children get sizes between their minimum and preferred sizes (as space allows), and
/// flexible ones share what is left; force expand makes every child flexible. Without control,
/// children keep their own size and are only placed. Across the row (or column) a controlled
/// child fills the inner size between its minimum and (if not flexible) its preferred size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    GW_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpand(bool width, bool height);
    bool ChildControlWidth() const { return _control[0]; }
    bool ChildControlHeight() const { return _control[1]; }
    void SetChildControl(bool width, bool height);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                    float& flexible) const;

    float _spacing = 0;
    bool _forceExpand[2] = {true, true};
    bool _control[2] = {true, true};
};

}  // namespace Engine
