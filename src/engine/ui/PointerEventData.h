#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

/// What handlers learn about the primary pointer. Positions are screen pixels, y down.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    /// Movement since the last event, pixels.
    Vector2 delta;
    /// Wheel notches of a scroll event: y > 0 towards the end of a list.
    Vector2 scrollDelta;
    /// The object the pointer is over (the raycast's hit), if any.
    Handle<GameObject> pointerCurrentRaycast;
    /// The object that took the press (the down handler, else the click handler).
    Handle<GameObject> pointerPress;
    /// The object receiving drag events.
    Handle<GameObject> pointerDrag;
    /// The object that got the last enter.
    Handle<GameObject> pointerEnter;
    bool dragging = false;
    /// Cleared once the pointer moved past the drag threshold: no click on release.
    bool eligibleForClick = false;
    int clickCount = 0;
    /// A potential-drag handler may clear it so that dragging starts with the first move
    /// (sliders); reset on every press.
    bool useDragThreshold = true;
    /// Real time of the press, seconds.
    double pressTime = 0;
    /// A handler may mark the event as taken.
    bool used = false;
};

}  // namespace Engine
