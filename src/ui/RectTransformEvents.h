#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Velvik::Core::Services::UI {

/// Passes the pointer's callbacks on a rectangle on as events, so that a component elsewhere
/// (a popup's backdrop click, the sound screen's play control) can hang on them.
/// `PointerMove` is raised in the frames the pointer moves while it is over the rectangle.
/// NOTE: as a drag handler it takes drags that start on it, which cancels their click.
class RectTransformEvents : public Engine::Component,
                            public Engine::IPointerDownHandler,
                            public Engine::IPointerUpHandler,
                            public Engine::IPointerEnterHandler,
                            public Engine::IPointerExitHandler,
                            public Engine::IPointerClickHandler,
                            public Engine::IDragHandler {
    GW_COMPONENT(RectTransformEvents, Engine::Component)
public:
    Engine::Event<Engine::PointerEventData&> PointerDown;
    Engine::Event<Engine::PointerEventData&> PointerMove;
    Engine::Event<Engine::PointerEventData&> PointerUp;
    Engine::Event<Engine::PointerEventData&> PointerEnter;
    Engine::Event<Engine::PointerEventData&> PointerExit;
    Engine::Event<Engine::PointerEventData&> PointerClick;
    Engine::Event<Engine::PointerEventData&> PointerDrag;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool _inside = false;
    Engine::Vector2 _lastPosition;
};

}  // namespace Velvik::Core::Services::UI
