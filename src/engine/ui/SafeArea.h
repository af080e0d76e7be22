#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Screen.h"

namespace Engine {

class RectTransform;

/// Keeps its rectangle inside the screen's safe area: its anchors follow the insets (its
/// offsets stay as authored, so a sibling component may still shorten it). Put it on a child
/// of a root canvas that stretches over the whole canvas.
///
/// It applies the safe area when it wakes and again in each Update that finds the insets or
/// the screen size changed, and after each application raises `Refreshed` with the bottom
/// inset in screen pixels: the edge a bottom banner sits on.
class SafeArea : public Component {
    GW_COMPONENT(SafeArea, Component)
public:
    Event<float> Refreshed;

    /// The insets applied last.
    ScreenInsets Applied() const { return _applied; }
    /// Applies the current safe area now and raises `Refreshed`, changed or not.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    ScreenInsets _applied;
    int _width = 0;
    int _height = 0;
};

}  // namespace Engine
