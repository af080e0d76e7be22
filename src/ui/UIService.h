#pragma once

#include <memory>

#include "core/Service.h"
#include "ui/UIPopupProcessor.h"
#include "ui/UIScreenProcessor.h"
#include "ui/UIToastProcessor.h"

namespace Velvik::Core::Services::UI {

/// Owns the screen, popup and toast processors, opens the first screen in Init and turns the
/// back key into closing the top popup or, with none open, going back a screen. At the bottom
/// of the history the back key does nothing (the app does not quit).
///
/// Before Init the processors exist with empty options, so early callers get an error rather
/// than a crash.
class UIService : public Service {
    GW_COMPONENT(UIService, Service)
public:
    UIService();
    ~UIService() override;

    void Init() override;

    UIScreenProcessor& Screens() { return *_screens; }
    UIPopupProcessor& Popups() { return *_popups; }
    UIToastProcessor& Toasts() { return *_toasts; }
    Engine::Event<ProjectConstants::UIScreenType, ProjectConstants::UIScreenType>& ScreenChanged() {
        return _screens->ScreenChanged;
    }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool _useDeviceBackButton = true;
    bool _saveFirstScreen = false;
    ProjectConstants::UIScreenType _defaultScreenType = ProjectConstants::UIScreenType::Loading;
    UIScreenProcessor::Options _screenProcessorOptions;
    UIPopupProcessor::Options _popupProcessorOptions;
    UIToastProcessor::Options _toastProcessorOptions;

    std::unique_ptr<UIScreenProcessor> _screens;
    std::unique_ptr<UIPopupProcessor> _popups;
    std::unique_ptr<UIToastProcessor> _toasts;
};

}  // namespace Velvik::Core::Services::UI
