/*
 * Feeds a frame's queued pointer events through hover, press, drag, click and scroll handling.
 * Process runs from the runtime's input hook and calls Move before Press, Release or Scroll, so
 * hover and drag state already match the event's position. Targets come from Raycast, which takes
 * the front of RaycastAll; FindHandler then climbs the parents to a node with the wanted
 * interface, and Execute calls it there. The steps share _data, which carries one press from Press
 * to Release, and _hovered, the chain last entered. Both hold objects through handles, because
 * handlers may destroy them between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
EventSystem* gCurrent = nullptr;

/// Calls `fn` on every active, enabled component of `object` that implements I.
template <class I, class F>
bool Execute(GameObject* object, F fn) {
    if (!object || !object->ActiveInHierarchy()) {
        return false;
    }
    std::vector<Handle<Component>> targets;
    for (const auto& c : object->Components()) {
        if (c->Enabled() && dynamic_cast<I*>(c.get())) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& handle : targets) {
        // A handler may destroy or disable its neighbours.
        if (Component* c = handle.Get(); c && c->IsActiveAndEnabled()) {
            fn(*dynamic_cast<I*>(c));
        }
    }
    return !targets.empty();
}

// Starts at the node itself and stops at the nearest match, so a label inside a button resolves to
// the button. A null start gives null, which lets callers pass a missed raycast straight in.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* node = from; node; node = node->Parent()) {
        for (const auto& c : node->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
                return node;
            }
        }
    }
    return nullptr;
}
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) {
    if (gCurrent) {
        Log::Warning("A second event system replaces the first");
    }
    gCurrent = this;
    // The hook captures this, so it has to be removed before the object goes away; the destructor
    // does that first.
    _hook = _runtime.AddHook(Runtime::Phase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    _runtime.RemoveHook(_hook);
    // When a newer system has already taken over, destroying the older one must leave the current
    // pointer alone.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

EventSystem* EventSystem::Current() {
    return gCurrent;
}

float EventSystem::DragThreshold() const {
    return _thresholdPoints * Screen::DensityScale();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 p) {
    // The draw list is rebuilt on every call, so a raycast made after a handler ran sees what that
    // handler changed. Items are in drawing order, which is why the walk runs backwards to get the
    // topmost first.
    _list.Build();
    std::vector<Graphic*> hits;
    const auto& items = _list.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (it->shadow || !g->RaycastTarget() || !it->blocksRaycasts || !g->IsActiveAndEnabled()) {
            continue;
        }
        if (it->clipped && !it->clip.Contains(p)) {
            continue;
        }
        if (g->HitTest(p)) {
            hits.push_back(g);
        }
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUi() {
    return Input::PointerPresent() && Raycast(Input::PointerPosition()) != nullptr;
}

void EventSystem::Process() {
    Input::BeginFrame();
    const auto& frameEvents = Input::FramePointerEvents();
    for (size_t i = 0; i < frameEvents.size(); ++i) {
        const Input::PointerEvent& e = frameEvents[i];
        // A burst of moves (a fast mouse) only needs its last one: each costs a raycast, and
        // drags measure from the last position anyway.
        if (e.kind == Input::PointerEvent::Kind::Move && i + 1 < frameEvents.size() &&
            frameEvents[i + 1].kind == Input::PointerEvent::Kind::Move) {
            continue;
        }
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down:
                // Moving first delivers enter events before the down. No drag can start here while
                // nothing is pressed.
                Move(e.position);
                Press(e.position);
                break;
            case Input::PointerEvent::Kind::Move:
                Move(e.position);
                break;
            case Input::PointerEvent::Kind::Up:
                // The last stretch of travel still counts. With a 10 pixel threshold, a press at
                // (100, 100) and an up at (100, 130) with no move between starts a drag here,
                // which cancels the click before Release looks at it.
                Move(e.position);
                Release(e.position);
                if (_touchMode) {
                    Hover(nullptr);
                }
                break;
            case Input::PointerEvent::Kind::Leave:
                Hover(nullptr);
                break;
            case Input::PointerEvent::Kind::Scroll:
                Move(e.position);
                Scroll(e.position, e.scroll);
                break;
        }
    }
    // An open drop-down list answers the back key as its own cancel would, before any screen
    // or popup sees it.
    if (Input::BackKeyDown() && Dropdown::HideTopmostList()) {
        Input::UseKeyDown(KeyCode::Escape);
    }
}

void EventSystem::Scroll(Vector2 position, float notches) {
    Graphic* hit = Raycast(position);
    GameObject* target = FindHandler<IScrollHandler>(hit ? &hit->GetGameObject() : nullptr);
    if (!target) {
        return;
    }
    // Works on a copy so the scroll delta does not linger in the state shared by press and drag
    // events.
    PointerEventData data = _data;
    data.position = position;
    data.scrollDelta = {0, notches};
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Compares the target's ancestor chain with the previous one, so shared ancestors get no event:
// going from one button to its sibling exits the first and enters the second, while their parent
// stays hovered. A null target empties the chain and exits everything.
void EventSystem::Hover(GameObject* target) {
    std::vector<GameObject*> chain;
    for (GameObject* node = target; node; node = node->Parent()) {
        chain.push_back(node);
    }
    auto inChain = [&](GameObject* o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Exit what the pointer left, deepest first; enter what it reached, outermost first.
    for (auto& handle : _hovered) {
        GameObject* old = handle.Get();
        if (old && !inChain(old)) {
            _data.pointerEnter = Handle<GameObject>(target);
            Execute<IPointerExitHandler>(old,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
        }
    }
    std::vector<Handle<GameObject>> next;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* node = *it;
        const bool was = std::any_of(_hovered.begin(), _hovered.end(),
                                     [&](const Handle<GameObject>& h) { return h.Get() == node; });
        next.emplace_back(node);
        if (!was) {
            _data.pointerEnter = Handle<GameObject>(target);
            Execute<IPointerEnterHandler>(
                node, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
        }
    }
    // Keep the deepest first so exits go inside out.
    std::reverse(next.begin(), next.end());
    _hovered = std::move(next);
}

void EventSystem::Press(Vector2 position) {
    Graphic* hit = Raycast(position);
    GameObject* target = hit ? &hit->GetGameObject() : nullptr;
    _pressed = true;
    _data.position = position;
    _data.pressPosition = position;
    _data.delta = {};
    _data.dragging = false;
    _data.eligibleForClick = true;
    _data.used = false;
    // Reset on every press; a handler of the potential-drag event below can clear it to have the
    // drag start on the first movement.
    _data.useDragThreshold = true;
    _data.pressTime = Time::RealtimeSinceStartup();
    _data.pointerCurrentRaycast = Handle<GameObject>(target);

    GameObject* press = FindHandler<IPointerDownHandler>(target);
    if (press) {
        Execute<IPointerDownHandler>(press,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    } else {
        // An object that handles only clicks must still be recorded as the press, since Release
        // compares the click target with it.
        press = FindHandler<IPointerClickHandler>(target);
    }
    _data.pointerPress = Handle<GameObject>(press);
    GameObject* drag = FindHandler<IDragHandler>(target);
    _data.pointerDrag = Handle<GameObject>(drag);
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
    }
}

void EventSystem::Move(Vector2 position) {
    // Taken before the position is overwritten, so it is the step since the last handled event and
    // not the distance from the press.
    _data.delta = position - _data.position;
    _data.position = position;
    Graphic* hit = Raycast(position);
    GameObject* target = hit ? &hit->GetGameObject() : nullptr;
    _data.pointerCurrentRaycast = Handle<GameObject>(target);
    Hover(target);
    if (!_pressed) {
        return;
    }
    GameObject* drag = _data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    if (!_data.dragging) {
        const Vector2 d = position - _data.pressPosition;
        const float threshold = _data.useDragThreshold ? DragThreshold() : 0.0f;
        // At density 2 the default threshold is 20 pixels, and a travel of (12, 16) is exactly 20,
        // enough to start. The zero check matters when the threshold is 0: without it an unmoved
        // pointer would begin a drag.
        if (std::sqrt(d.x * d.x + d.y * d.y) < threshold || (d.x == 0 && d.y == 0)) {
            return;
        }
        _data.dragging = true;
        _data.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        GameObject* press = _data.pointerPress.Get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            // Cleared so that Release does not send this object a second up.
            _data.pointerPress = {};
        }
    }
    // Fetched again because the begin-drag or up handler may have destroyed the object. The move
    // that begins a drag also delivers its first drag event.
    if (GameObject* d = _data.pointerDrag.Get()) {
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(_data); });
    }
}

// Sends up, then click, then end-drag. The dragging flag and both handles are cleared last, so the
// handlers still see the gesture they are finishing.
void EventSystem::Release(Vector2 position) {
    if (!_pressed) {
        return;
    }
    _pressed = false;
    _data.position = position;
    GameObject* press = _data.pointerPress.Get();
    if (press) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    }
    // Cast after the up handler has run, so a click needs the pressed object to be the nearest
    // click handler under the pointer at that moment.
    Graphic* hit = Raycast(position);
    GameObject* clickTarget =
        FindHandler<IPointerClickHandler>(hit ? &hit->GetGameObject() : nullptr);
    press = _data.pointerPress.Get();  // the up handler may have destroyed it
    if (press && press == clickTarget && _data.eligibleForClick) {
        _data.clickCount = 1;
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    if (_data.dragging) {
        if (GameObject* drag = _data.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
        }
    }
    _data.dragging = false;
    _data.pointerPress = {};
    _data.pointerDrag = {};
}

}  // namespace Engine
