/*
 * Takes the rectangle's world corners and leaves the measuring and the visibility test to Utility.
 */
#include "catalogue/UiRectUtility.h"

#include "core/Utility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Gigglewick {

using Velvik::Core::Tools::Utility;

Engine::Vector2 UiRectUtility::GetScreenSize(const Engine::RectTransform& rect) {
    Utility::Corners corners;
    rect.GetWorldCorners(corners);
    return Utility::GetScreenSize(corners);
}

bool UiRectUtility::IsRectOnScreen(const Engine::RectTransform& rect) {
    Utility::Corners corners;
    rect.GetWorldCorners(corners);
    // The screen size is asked for on each call, so a rotation or resize between two calls is
    // taken into account.
    return Utility::IsRectOnScreen(corners, {static_cast<float>(Engine::Screen::Width()),
                                             static_cast<float>(Engine::Screen::Height())});
}

}  // namespace Gigglewick
