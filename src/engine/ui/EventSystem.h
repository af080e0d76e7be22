#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Graphic;
class Runtime;

/// Turns the primary pointer into UI events. In the runtime's Input phase it applies the
/// frame's input (Input::BeginFrame) and, for each pointer transition in order, raycasts to the
/// topmost raycast target (canvas layers by sort order, later siblings above earlier ones,
/// skipping what canvas groups exclude and what masks clip away) and sends:
/// - enter / exit to the objects the pointer moves onto and off (the hit and its ancestors);
/// - down to the nearest down handler up the tree from the hit; up to that handler on release;
/// - click when the release lands on the object that took the press and the pointer never
///   moved past the drag threshold;
/// - begin-drag / drag / end-drag to the nearest drag handler up the tree once the pointer
///   moves past the threshold. Starting a drag cancels the click and releases the press when
///   the drag went to another object, so a drag that starts on a button scrolls the list
///   around it.
/// One event system exists at a time; creating it installs the hook, destroying it removes it.
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    /// Pixels the pointer must travel before a press becomes a drag: 10 points, scaled by the
    /// screen density.
    float DragThreshold() const;
    void SetDragThresholdPoints(float points) { _thresholdPoints = points; }
    /// A finger is gone once lifted: with touch mode on, a release also ends the hover (exit
    /// events, no highlighted tint left behind). Off by default, as a mouse stays where it is.
    void SetTouchMode(bool touch) { _touchMode = touch; }
    bool TouchMode() const { return _touchMode; }

    /// The topmost raycast target at a screen point (pixels, y down), or null.
    Graphic* Raycast(Vector2 screenPoint);
    /// Every raycast target at the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    /// Whether the pointer is over any raycast target now.
    bool IsPointerOverUi();
    const PointerEventData& Pointer() const { return _data; }
    bool Pressed() const { return _pressed; }

    /// Applies this frame's input; the Input hook calls it.
    void Process();

private:
    void Hover(GameObject* target);
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    void Scroll(Vector2 position, float notches);

    Runtime& _runtime;
    int _hook = 0;
    float _thresholdPoints = 10;
    bool _touchMode = false;
    PointerEventData _data;
    bool _pressed = false;
    std::vector<Handle<GameObject>> _hovered;
    UiDrawList _list;
};

}  // namespace Engine
