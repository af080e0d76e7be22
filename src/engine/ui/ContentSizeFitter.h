#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"

namespace Engine {

/// Sizes its own rectangle to the minimum or preferred size its layout elements ask for (a
/// layout group's content, a label's text), per axis.
class ContentSizeFitter : public Component, public ILayoutController {
    GW_COMPONENT(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { _vertical = mode; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void Reflect(FieldVisitor& visitor) override;

private:
    void Fit(int axis);

    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace Engine
