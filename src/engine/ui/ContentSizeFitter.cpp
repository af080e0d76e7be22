/*
 * Resizes the fitter's own rectangle one axis at a time, to a size that LayoutUtility reports for
 * it. Axis 0 is the width and axis 1 the height.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? _horizontal : _vertical;
    auto* rt = UiAs<RectTransform>(&GetGameObject().GetTransform());
    // An unconstrained axis keeps the size it has, and an object without a RectTransform is left
    // alone.
    if (mode == FitMode::Unconstrained || !rt) {
        return;
    }
    // Unconstrained has already returned, so a mode other than MinSize means the preferred size
    // here.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("horizontalFit", _horizontal);
    v.Field("verticalFit", _vertical);
}

}  // namespace Engine
