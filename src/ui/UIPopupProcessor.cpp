/*
 * Keeps the open popups as a stack, newest last, and listens to Closed on the top one alone.
 * OpenPopup finds the template, deals with the current top, builds and opens the copy, pushes it,
 * and moves the subscription to it. When the top closes, OnTopClosed pops it, then listens to the
 * next popup down and shows it if it was hidden. A closed popup leaves the stack at once, though
 * its object may remain for its close animation.
 */
#include "ui/UIPopupProcessor.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "ui/TemplateField.h"

namespace Velvik::Core::Services::UI {

void UIPopupProcessor::Options::Reflect(Engine::FieldVisitor& v) {
    v.Field("_startSortOrder", _startSortOrder);
    v.Field("_popupHolder", _popupHolder);
    v.Field("_popups", _popups);
}

UIPopupProcessor::UIPopupProcessor(Options options, const Engine::Object* owner)
    : _options(std::move(options)), _owner(owner) {}

UIPopupProcessor::~UIPopupProcessor() {
    // The handler captures this processor, and a popup may outlive it.
    StopListening();
}

// Returns the first template whose authored type matches, skipping empty entries; null when none
// does.
const Engine::TemplateAsset* UIPopupProcessor::FindTemplate(
    ProjectConstants::UIPopupType type) const {
    for (const auto& entry : _options.Popups()) {
        if (!entry) {
            continue;
        }
        // The field name must stay the same as the one in UIPopup::Reflect, since it is looked up
        // by text in the template.
        auto authored =
            TemplateField::RootInteger(*entry.Get(), UIPopup::StaticType(), "_popupType");
        if (authored && *authored == static_cast<long long>(type)) {
            return entry.Get();
        }
    }
    return nullptr;
}

// Drops the former subscription first, so a single token is enough to undo the current one.
void UIPopupProcessor::Listen(UIPopup* popup) {
    StopListening();
    _listened = popup;
    auto handler = [this] { OnTopClosed(); };
    _token = _owner ? popup->Closed.Add(_owner, handler) : popup->Closed.Add(handler);
}

void UIPopupProcessor::StopListening() {
    // A popup already destroyed gives null here; there is then no event left to unsubscribe from.
    if (UIPopup* popup = _listened.Get()) {
        popup->Closed.Remove(_token);
    }
    _listened = nullptr;
    _token = 0;
}

void UIPopupProcessor::DropDestroyed() {
    // Popups destroyed without closing (a scene unload) leave the stack quietly.
    std::erase_if(_openedPopups, [](const Engine::Handle<UIPopup>& p) { return !p; });
}

UIPopup* UIPopupProcessor::OpenPopup(std::shared_ptr<PopupOpenProperties> properties) {
    if (!properties) {
        Engine::Log::Error("OpenPopup without open properties");
        return nullptr;
    }
    const Engine::TemplateAsset* asset = FindTemplate(properties->popupType);
    if (!asset) {
        Engine::Log::Error("No popup template of type " +
                           std::to_string(static_cast<int>(properties->popupType)));
        return nullptr;
    }
    // Must precede the use of back below, which is dereferenced without a test.
    DropDestroyed();
    if (!_openedPopups.empty()) {
        UIPopup* top = _openedPopups.back().Get();
        // Needed before Close: otherwise OnTopClosed would run, pop the old top and briefly show
        // the popup beneath it.
        StopListening();
        switch (properties->combinationType) {
            case PopupCombinationType::Hide:
                top->TryHide();
                break;
            case PopupCombinationType::Close:
                top->Close();
                // Removed by hand because the handler that normally pops it is detached. Popups
                // further down are untouched: with A hidden under B, opening C this way leaves A
                // hidden until C closes.
                std::erase(_openedPopups, Engine::Handle<UIPopup>(top));
                break;
            case PopupCombinationType::Overlay:
                break;
        }
    }

    Engine::GameObject* copy = Engine::Prefab::Instantiate(*asset, _options.PopupHolder());
    UIPopup* popup = copy ? copy->GetComponent<UIPopup>() : nullptr;
    if (!popup) {
        Engine::Log::Error("Popup template \"" + asset->key + "\" built no UIPopup");
        if (copy) {
            // A copy without a UIPopup on its root could not be closed through the stack, so it is
            // removed right away.
            Engine::Destroy(copy);
        }
        return nullptr;
    }
    popup->Open(properties);
    _openedPopups.emplace_back(popup);
    if (auto* canvas = copy->GetComponent<Engine::Canvas>()) {
        // A nested canvas follows its parent's sorting unless it overrides it, and the order set
        // below would have no effect.
        if (!canvas->IsRootCanvas()) {
            canvas->SetOverrideSorting(true);
        }
        // The new popup is already counted, so with a start order of 100 the first gets 101 and
        // the third 103.
        canvas->SetSortOrder(_options.StartSortOrder() + static_cast<int>(_openedPopups.size()));
    }
    Listen(popup);
    return popup;
}

// Runs for the top popup alone, which is why popping the last entry removes the right one.
void UIPopupProcessor::OnTopClosed() {
    StopListening();
    if (!_openedPopups.empty()) {
        _openedPopups.pop_back();
    }
    DropDestroyed();
    if (!_openedPopups.empty()) {
        UIPopup* next = _openedPopups.back().Get();
        Listen(next);
        // Does nothing for a popup that was merely overlaid, as it was never hidden.
        next->TryShow();
    }
}

// True means a popup was open, not that it closed: one that ignores the back key stays and still
// yields true. False is returned when the stack is empty.
bool UIPopupProcessor::TryClosePopupByBackButton() {
    DropDestroyed();
    if (_openedPopups.empty()) {
        return false;
    }
    UIPopup* top = _openedPopups.back().Get();
    if (top->CloseByBackDeviceKey()) {
        top->Close();
    }
    return true;
}

UIPopup* UIPopupProcessor::TopPopup() {
    DropDestroyed();
    return _openedPopups.empty() ? nullptr : _openedPopups.back().Get();
}

// Ordered from the bottom popup to the top one, hidden ones included.
std::vector<UIPopup*> UIPopupProcessor::OpenedPopups() {
    DropDestroyed();
    std::vector<UIPopup*> out;
    for (const auto& p : _openedPopups) {
        out.push_back(p.Get());
    }
    return out;
}

}  // namespace Velvik::Core::Services::UI
