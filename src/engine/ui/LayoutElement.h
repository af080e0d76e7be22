/*
 * Keeps plain numbers that stand as an object's answers to the layout size queries. The setters
 * only store: they start no layout pass, so a change shows once layout next runs and asks the
 * getters.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

/// Overrides the sizes an object gives layout groups (negative: no override), or takes the
/// object out of its parent's layout altogether.
class LayoutElement : public Component, public ILayoutElement {
    GW_COMPONENT(LayoutElement, Component)
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }
    void SetMinWidth(float v) { _minWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }

    float MinWidth() const override { return _minWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredWidth() const override { return _preferredWidth; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

    void Reflect(FieldVisitor& visitor) override;

private:
    bool _ignoreLayout = false;
    // Below zero the size query skips the value, so a fresh element has no effect, while 0 is a
    // real override.
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // Ranks this element against others on the same object: the higher number wins, and equal ones
    // compete by size.
    int _layoutPriority = 1;
};

}  // namespace Engine
