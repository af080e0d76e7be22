/*
 * Start remembers the bar's authored offsets, and Update blends from them towards the padded ones
 * by how far the content has scrolled. Working from the stored offsets keeps the change from
 * adding up frame after frame.
 */
#include "catalogue/VerticlaScrollBarSizeChanger.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(VerticlaScrollBarSizeChanger)

void VerticlaScrollBarSizeChanger::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_targetPosition", _targetPosition);
    v.Field("_targetPadding", _targetPadding);
    v.Field("_verticalScrollbar", _verticalScrollbar);
}

void VerticlaScrollBarSizeChanger::Start() {
    _scroll = GetComponent<Engine::ScrollRect>();
    // Zero would be a divisor in Update, which therefore leaves the bar alone in that case.
    if (_targetPosition == 0) {
        Engine::Log::Error("Scroll bar resizer: _targetPosition must not be 0", this);
    }
    if (Engine::RectTransform* bar = _verticalScrollbar.Get()) {
        _defaultOffsetMin = bar->OffsetMin();
        _defaultOffsetMax = bar->OffsetMax();
    }
}

void VerticlaScrollBarSizeChanger::Update() {
    Engine::ScrollRect* scroll = _scroll.Get();
    Engine::RectTransform* bar = _verticalScrollbar.Get();
    Engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!bar || !content || _targetPosition == 0) {
        return;
    }
    // Clamped, so pulling past the top or scrolling beyond the target cannot overshoot either end.
    const float t = Engine::Mathf::Clamp01(content->AnchoredPosition().y / _targetPosition);
    // With target position 200, padding 40, default offsets 0 and content at y 50, t is 0.25: the
    // lower offset becomes 10 and the upper one -10.
    bar->SetOffsetMin(
        {_defaultOffsetMin.x, _defaultOffsetMin.y + (_targetPadding - _defaultOffsetMin.y) * t});
    bar->SetOffsetMax(
        {_defaultOffsetMax.x, _defaultOffsetMax.y + (-_targetPadding - _defaultOffsetMax.y) * t});
}

}  // namespace Gigglewick
