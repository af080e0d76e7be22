#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Gigglewick {

/// Shrinks a scroll view's vertical bar as the list scrolls: after `_targetPosition` units of
/// scrolling the bar keeps `_targetPadding` free at its top and bottom. The bar is
/// `_verticalScrollbar` (our scroll view has no bar of its own to name it).
class VerticlaScrollBarSizeChanger : public Engine::Component {
    GW_COMPONENT(VerticlaScrollBarSizeChanger, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    float _targetPosition = 200;
    float _targetPadding = 0;
    Engine::Handle<Engine::RectTransform> _verticalScrollbar;

    Engine::Vector2 _defaultOffsetMin;
    Engine::Vector2 _defaultOffsetMax;
    Engine::Handle<Engine::ScrollRect> _scroll;
};

}  // namespace Gigglewick
