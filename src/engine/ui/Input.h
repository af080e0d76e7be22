#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/KeyCode.h"

namespace Engine {

/// The frame's view of the keyboard and the primary pointer (the mouse's left button, or the
/// first touch). Backends and the scenario runner inject events at any time; they take effect
/// at the next `BeginFrame`, which the event system calls in the runtime's Input phase, so a
/// down and an up injected together still make a press and a release, in order.
///
/// Pointer positions are screen pixels with the origin at the top-left corner, y down.
class Input {
public:
    static bool GetKeyDown(KeyCode key);  ///< went down this frame
    static bool GetKeyUp(KeyCode key);    ///< went up this frame
    static bool GetKey(KeyCode key);      ///< held
    /// Escape went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    static bool PointerDown();  ///< the primary pointer went down this frame
    static bool PointerUp();    ///< ... went up this frame
    static bool PointerHeld();
    static Vector2 PointerPosition();
    /// Whether the pointer's position is known (a mouse over the window, a touch).
    static bool PointerPresent();

    // Injection (backends, scenario runner, tests).
    static void InjectPointerDown(Vector2 position);
    static void InjectPointerMove(Vector2 position);
    static void InjectPointerUp(Vector2 position);
    static void InjectPointerLeave();
    /// The mouse wheel over `position`: `notches` > 0 scrolls towards the end of a list (a
    /// wheel turned towards the user), fractions for smooth wheels and touch pads.
    static void InjectScroll(Vector2 position, float notches);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    /// Down now, up at the frame after.
    static void InjectKeyPress(KeyCode key);
    /// Takes this frame's press of `key` away from later readers (a widget answered it).
    static void UseKeyDown(KeyCode key);

    /// One pointer transition of this frame, in the order they happened.
    struct PointerEvent {
        enum class Kind { Down, Move, Up, Leave, Scroll } kind;
        Vector2 position;
        /// Wheel notches of a Scroll event (see InjectScroll).
        float scroll = 0;
    };
    /// The pointer events applied by the last BeginFrame.
    static const std::vector<PointerEvent>& FramePointerEvents();

    /// Applies the queued events for the new frame; clears last frame's edges.
    static void BeginFrame();
    /// Forgets all state and queued events (between tests).
    static void Reset();
};

}  // namespace Engine
