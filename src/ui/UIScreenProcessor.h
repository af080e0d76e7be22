#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/ScreenOpenProperties.h"
#include "ui/UIScreen.h"

namespace Velvik::Core::Services::UI {

/// Opens screens by type, one at a time, and keeps the history that "back" walks.
///
/// History rules: opening with `pushToHistory` pushes the arguments recorded for the screen
/// open now (if any); `saveProperties` records the new screen's arguments, otherwise the old
/// record stays, so a later push records that earlier screen instead. Going back pops the top
/// and opens it with (false, true). The history is never cleared.
class UIScreenProcessor {
public:
    /// Authored in the UI service.
    struct Options {
        int _startSortOrder = 0;
        /// The parent of the screen copies (none: roots of the active scene).
        Engine::Handle<Engine::GameObject> _screenHolder;
        /// Searched in order; the first whose screen type matches is used.
        std::vector<Engine::AssetRef<const Engine::TemplateAsset>> _screens;

        int StartSortOrder() const { return _startSortOrder; }
        Engine::GameObject* ScreenHolder() const { return _screenHolder.Get(); }
        const std::vector<Engine::AssetRef<const Engine::TemplateAsset>>& Screens() const {
            return _screens;
        }
        void Reflect(Engine::FieldVisitor& v);
    };

    explicit UIScreenProcessor(Options options);

    /// Opens a fresh copy of the type's template; the old screen closes after the change is
    /// announced. Null (and an error) when no template has the type; nothing changes then.
    UIScreen* OpenScreen(std::shared_ptr<ScreenOpenProperties> args, bool pushToHistory = true,
                         bool saveProperties = true);
    /// Re-opens the top of the history; false when it is empty.
    bool TryOpenPreviousScreen();
    /// The back key: false when the open screen handles it itself, else TryOpenPreviousScreen.
    bool ComputeDeviceBackButton();
    /// Pops entries off the top of the history while `drop` holds for them, so a flow that
    /// has ended leaves nothing for back to return to; returns how many went.
    int DropHistoryTop(const std::function<bool(const ScreenOpenProperties&)>& drop);

    /// (previous type, new type), raised after the new screen opened and before the old closes.
    Engine::Event<ProjectConstants::UIScreenType, ProjectConstants::UIScreenType> ScreenChanged;

    UIScreen* OpenedScreen() const { return _openedScreen.Get(); }
    const std::shared_ptr<ScreenOpenProperties>& OpenedScreenProperties() const {
        return _openedScreenProperties;
    }
    /// Oldest first; the back key takes the last.
    const std::vector<std::shared_ptr<ScreenOpenProperties>>& History() const { return _history; }
    const Options& GetOptions() const { return _options; }
    /// The template of a screen type, or null (content validation asks too).
    const Engine::TemplateAsset* FindTemplate(ProjectConstants::UIScreenType type) const;

private:
    Options _options;
    Engine::Handle<UIScreen> _openedScreen;
    std::shared_ptr<ScreenOpenProperties> _openedScreenProperties;
    std::vector<std::shared_ptr<ScreenOpenProperties>> _history;
};

}  // namespace Velvik::Core::Services::UI
