/*
 * Turns the event system's pointer callbacks into events that other components can subscribe to.
 * The handlers forward the event system's own data object, while Update derives PointerMove by
 * comparing the pointer with the last position seen. Enter, exit and disable maintain the inside
 * flag that gates that polling.
 */
#include "ui/RectTransformEvents.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(RectTransformEvents)

namespace {
void RaiseIfHeard(Engine::Event<Engine::PointerEventData&>& event, Engine::PointerEventData& data) {
    if (event.HasSubscribers()) {
        event.Raise(data);
    }
}
}  // namespace

void RectTransformEvents::OnPointerDown(Engine::PointerEventData& eventData) {
    RaiseIfHeard(PointerDown, eventData);
}

void RectTransformEvents::OnPointerUp(Engine::PointerEventData& eventData) {
    RaiseIfHeard(PointerUp, eventData);
}

void RectTransformEvents::OnPointerEnter(Engine::PointerEventData& eventData) {
    _inside = true;
    // The entry point is the baseline for Update, so arriving on the rectangle does not by itself
    // count as a move.
    _lastPosition = eventData.position;
    RaiseIfHeard(PointerEnter, eventData);
}

void RectTransformEvents::OnPointerExit(Engine::PointerEventData& eventData) {
    _inside = false;
    RaiseIfHeard(PointerExit, eventData);
}

void RectTransformEvents::OnPointerClick(Engine::PointerEventData& eventData) {
    RaiseIfHeard(PointerClick, eventData);
}

void RectTransformEvents::OnDrag(Engine::PointerEventData& eventData) {
    RaiseIfHeard(PointerDrag, eventData);
}

void RectTransformEvents::Update() {
    // The event system has no move callback; the pointer's position after the input phase
    // tells whether it moved over us this frame.
    if (!_inside || !Engine::Input::PointerPresent()) {
        return;
    }
    const Engine::Vector2 position = Engine::Input::PointerPosition();
    if (position.x == _lastPosition.x && position.y == _lastPosition.y) {
        return;
    }
    // Stored even when nobody subscribes, so a late subscriber is not told of a movement that
    // happened earlier.
    _lastPosition = position;
    if (auto* events = Engine::EventSystem::Current(); events && PointerMove.HasSubscribers()) {
        Engine::PointerEventData data = events->Pointer();
        PointerMove.Raise(data);
    }
}

void RectTransformEvents::OnDisable() {
    // Without this, a component enabled again would go on polling as if the pointer had never
    // left.
    _inside = false;
}

}  // namespace Velvik::Core::Services::UI
