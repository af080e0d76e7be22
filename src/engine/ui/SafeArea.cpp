/*
 * Maps the screen's pixel insets to anchor fractions on its own rectangle, reapplying them when a
 * polled value differs from the last one applied.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GW_REGISTER_COMPONENT(SafeArea)

void SafeArea::Awake() {
    Refresh();
}

void SafeArea::Update() {
    if (Screen::SafeAreaInsets() != _applied || Screen::Width() != _width ||
        Screen::Height() != _height) {
        Refresh();
    }
}

void SafeArea::Refresh() {
    // Recorded even when no RectTransform is found, so Update does not repeat the error each
    // frame.
    _applied = Screen::SafeAreaInsets();
    _width = Screen::Width();
    _height = Screen::Height();
    if (auto* rect = GetComponent<RectTransform>()) {
        const float w = static_cast<float>(_width);
        const float h = static_cast<float>(_height);
        // On a 1080 x 1920 screen, a top inset of 96 puts the upper anchor at 1 - 96 / 1920 =
        // 0.95.
        rect->SetAnchors(
            {static_cast<float>(_applied.left) / w, static_cast<float>(_applied.bottom) / h},
            {1.0f - static_cast<float>(_applied.right) / w,
             1.0f - static_cast<float>(_applied.top) / h});
    } else {
        Log::Error("SafeArea: its object has no RectTransform", this);
    }
    if (Refreshed.HasSubscribers()) {
        Refreshed.Raise(static_cast<float>(_applied.bottom));
    }
}

}  // namespace Engine
