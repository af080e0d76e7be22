/*
 * Builds the screen, popup and toast processors from authored options, opens the default screen
 * and routes the back key. Reflect must have filled the options before Init, which copies them
 * into new processors.
 */
#include "ui/UIService.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Input.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(UIService)

UIService::UIService()
    : _screens(std::make_unique<UIScreenProcessor>(UIScreenProcessor::Options{})),
      _popups(std::make_unique<UIPopupProcessor>(UIPopupProcessor::Options{}, this)),
      _toasts(std::make_unique<UIToastProcessor>(UIToastProcessor::Options{})) {}

UIService::~UIService() = default;

void UIService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<UIService>();
    v.Field("_useDeviceBackButton", _useDeviceBackButton);
    v.Field("_saveFirstScreen", _saveFirstScreen);
    v.Field("_defaultScreenType", _defaultScreenType);
    v.Field("_screenProcessorOptions", _screenProcessorOptions);
    v.Field("_popupProcessorOptions", _popupProcessorOptions);
    v.Field("_toastProcessorOptions", _toastProcessorOptions);
}

void UIService::Init() {
    // The processors made by the constructor are destroyed here, so references taken from Screens,
    // Popups or Toasts before Init dangle, and handlers added to the old ScreenChanged are lost.
    _screens = std::make_unique<UIScreenProcessor>(_screenProcessorOptions);
    _popups = std::make_unique<UIPopupProcessor>(_popupProcessorOptions, this);
    _toasts = std::make_unique<UIToastProcessor>(_toastProcessorOptions);
    // No screen is open yet, so nothing is pushed; unsaved, the first screen is never "back".
    _screens->OpenScreen(std::make_shared<ScreenOpenProperties>(_defaultScreenType), true,
                         _saveFirstScreen);
}

void UIService::Update() {
    if (!_useDeviceBackButton || !Engine::Input::BackKeyDown()) {
        return;
    }
    // A popup that refuses to close also returns true, so the screen beneath it stays.
    if (!_popups->TryClosePopupByBackButton()) {
        _screens->ComputeDeviceBackButton();
    }
}

}  // namespace Velvik::Core::Services::UI
