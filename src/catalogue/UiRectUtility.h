#pragma once

#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
}

namespace Gigglewick {

/// The on-screen size and visibility of a rectangle of a screen-space canvas, read from its
/// four world corners (one world unit is one pixel), against the current screen size.
class UiRectUtility {
public:
    static Engine::Vector2 GetScreenSize(const Engine::RectTransform& rect);
    static bool IsRectOnScreen(const Engine::RectTransform& rect);
};

}  // namespace Gigglewick
