/*
 * Shows a text, then lets two coroutines run side by side: one caps the label's width, the other
 * closes the toast when its time is up. A touch takes the same Close, so whichever comes first
 * wins.
 */
#include "ui/UIToast.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/CloseDelay.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(UIToast)

void UIToast::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("toastType", toastType);
    v.Field("closeDelay", closeDelay);
    v.Field("maxToastWidth", maxToastWidth);
    v.Field("tmp", tmp);
}

UIToast* UIToast::Open(std::string text, std::function<void()> toastClosed) {
    _toastClosed = std::move(toastClosed);
    if (Engine::TextLabel* label = tmp.Get()) {
        label->SetText(std::move(text));
    }
    StartCoroutine(FitWidth());
    StartCoroutine(CloseLater());
    Opened.Raise();
    return this;
}

Engine::Task UIToast::FitWidth() {
    // Layout runs after the frame tasks: two frames in, the label has its text's width.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    Engine::TextLabel* label = tmp.Get();
    if (!label) {
        co_return;
    }
    Engine::RectTransform& rect = label->GetRectTransform();
    // With the default 800, a label 950 wide is cut to 800, while one of exactly 800 keeps its
    // fit.
    if (rect.Size().x > static_cast<float>(maxToastWidth)) {
        // The fit goes off first, or it could stretch the label to its text again.
        label->SetHorizontalFit(false);
        rect.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                       static_cast<float>(maxToastWidth));
    }
}

Engine::Task UIToast::CloseLater() {
    co_await Engine::Seconds(closeDelay);
    Close();
}

void UIToast::Close() {
    if (_closing) {
        return;
    }
    _closing = true;
    // Taken out of the member before the call, so the callback and what it captures are released
    // afterwards.
    if (auto closed = std::exchange(_toastClosed, nullptr)) {
        closed();
    }
    Closed.Raise();
    Engine::Destroy(&GetGameObject(), CloseDelay::Longest(GetGameObject()));
}

void UIToast::OnPointerDown(Engine::PointerEventData&) {
    Close();
}

}  // namespace Velvik::Core::Services::UI
