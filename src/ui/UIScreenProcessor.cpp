/*
 * Swaps one screen for another and records the arguments needed to return. OpenScreen finds a
 * template by its authored type, builds and opens the copy, then announces the change and closes
 * the old screen. Going back pops the history and runs the same path without pushing, so back does
 * not add entries of its own.
 */
#include "ui/UIScreenProcessor.h"

#include "engine/core/FieldVisitor.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "ui/TemplateField.h"

namespace Velvik::Core::Services::UI {

void UIScreenProcessor::Options::Reflect(Engine::FieldVisitor& v) {
    v.Field("_startSortOrder", _startSortOrder);
    v.Field("_screenHolder", _screenHolder);
    v.Field("_screens", _screens);
}

UIScreenProcessor::UIScreenProcessor(Options options) : _options(std::move(options)) {}

const Engine::TemplateAsset* UIScreenProcessor::FindTemplate(
    ProjectConstants::UIScreenType type) const {
    for (const auto& entry : _options.Screens()) {
        // An entry whose template did not load has no type to match.
        if (!entry) {
            continue;
        }
        // The type is read from the template's stored field, so no copy has to be built just to
        // compare it.
        auto authored =
            TemplateField::RootInteger(*entry.Get(), UIScreen::StaticType(), "_screenType");
        if (authored && *authored == static_cast<long long>(type)) {
            return entry.Get();
        }
    }
    return nullptr;
}

UIScreen* UIScreenProcessor::OpenScreen(std::shared_ptr<ScreenOpenProperties> args,
                                        bool pushToHistory, bool saveProperties) {
    if (!args) {
        Engine::Log::Error("OpenScreen without open properties");
        return nullptr;
    }
    const Engine::TemplateAsset* asset = FindTemplate(args->screenType);
    if (!asset) {
        Engine::Log::Error("No screen template of type " +
                           std::to_string(static_cast<int>(args->screenType)));
        return nullptr;
    }

    // Kept aside because _openedScreen is overwritten below, while the old screen must stay open
    // until the change is announced.
    Engine::Handle<UIScreen> previous = _openedScreen;
    // The push must come before the record is replaced, or the history would get the new screen's
    // arguments instead of the old ones.
    if (_openedScreenProperties && pushToHistory) {
        _history.push_back(_openedScreenProperties);
    }
    if (saveProperties) {
        _openedScreenProperties = args;
    }

    Engine::GameObject* copy = Engine::Prefab::Instantiate(*asset, _options.ScreenHolder());
    UIScreen* screen = copy ? copy->GetComponent<UIScreen>() : nullptr;
    if (!screen) {
        Engine::Log::Error("Screen template \"" + asset->key + "\" built no UIScreen");
        if (copy) {
            Engine::Destroy(copy);
        }
        return nullptr;
    }
    // During OnOpen the processor still reports the previous screen as open.
    screen->OnOpen(args);
    _openedScreen = screen;
    if (auto* canvas = copy->GetComponent<Engine::Canvas>()) {
        // A holder inside a canvas would swallow the order; screens draw as layers of their own.
        if (!canvas->IsRootCanvas()) {
            canvas->SetOverrideSorting(true);
        }
        canvas->SetSortOrder(_options.StartSortOrder());
    }

    if (previous) {
        ScreenChanged.Raise(previous->ScreenType(), args->screenType);
        // Tested again because a ScreenChanged handler may have destroyed the old screen.
        if (previous) {
            previous->Close();
        }
    }
    return screen;
}

bool UIScreenProcessor::TryOpenPreviousScreen() {
    if (_history.empty()) {
        return false;
    }
    std::shared_ptr<ScreenOpenProperties> top = _history.back();
    // Popped before opening, so a screen opened from within OnOpen pushes onto the shortened
    // history.
    _history.pop_back();
    OpenScreen(std::move(top), false, true);
    return true;
}

int UIScreenProcessor::DropHistoryTop(
    const std::function<bool(const ScreenOpenProperties&)>& drop) {
    int dropped = 0;
    while (!_history.empty() && _history.back() && drop(*_history.back())) {
        _history.pop_back();
        ++dropped;
    }
    return dropped;
}

bool UIScreenProcessor::ComputeDeviceBackButton() {
    // False has two meanings for the caller: the screen takes the key itself, or the history is
    // empty.
    if (UIScreen* open = _openedScreen.Get(); open && open->RewriteDeviceBackButton()) {
        return false;
    }
    return TryOpenPreviousScreen();
}

}  // namespace Velvik::Core::Services::UI
