#pragma once

namespace Engine {

class RectTransform;

/// Reads the layout sizes an object asks for from its layout elements: the highest priority
/// with an opinion wins, the largest among equals. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    /// Never less than the minimum.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    /// True when a LayoutElement on the object says to ignore it.
    static bool IgnoresLayout(const RectTransform& rt);
};

}  // namespace Engine
