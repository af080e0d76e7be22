/*
 * Picks a duration and a completion action on opening, then runs two tweens of that same length:
 * one scales the artwork to 1.25, the other drives the percentage. The end of the percentage tween
 * runs the action, by default OpenMainMenu, which opens the main screen and then adds the
 * navigation bar. Awake has the locator fill in the two services that Reflect names for injection.
 */
#include "catalogue/LoadingScreen.h"

#include <cmath>
#include <string>

#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::DataService;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(LoadingScreen)

void LoadingScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("_usualLoadingDuration", _usualLoadingDuration);
    v.Field("_firstStartLoadingDuration", _firstStartLoadingDuration);
    v.Field("_loadingUiParent", _loadingUiParent);
    v.Field("_loadingPercentText", _loadingPercentText);
    v.Field("_bottomNavigation", _bottomNavigation);
    v.Inject("_uiService", &LoadingScreen::_uiService);
    v.Inject("_dataService", &LoadingScreen::_dataService);
}

void LoadingScreen::Awake() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
}

void LoadingScreen::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);

    const bool firstRun = _dataService && _dataService->Data().IternalData.SessionNum == 1;
    // Only session number 1 gets the longer time, 4 s against 2 s by default; without a data
    // service the usual time applies.
    _duration = firstRun ? _firstStartLoadingDuration : _usualLoadingDuration;
    _onLoadComplete = [this] { OpenMainMenu(); };
    // Replaces both defaults together, so an empty action given here means that nothing opens at
    // the end.
    if (auto* props = dynamic_cast<LoadingScreenProperties*>(args.get())) {
        _duration = props->Duration;
        _onLoadComplete = props->OnLoadComplete;
    }

    if (Engine::RectTransform* art = _loadingUiParent.Get()) {
        Engine::Tweens()
            .To([art] { return art->LocalScale(); },
                [art](Engine::Vector3 s) { art->SetLocalScale(s); },
                Engine::Vector3{1.25f, 1.25f, 1.25f}, _duration)
            .SetTarget(this);
    }
    ShowPercent(0);
    // The counter rounds down, so "100%" shows only when the time is up.
    Engine::Tweens()
        .FromTo([this](float p) { ShowPercent(static_cast<int>(std::floor(p))); }, 0.0f, 100.0f,
                _duration)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([this] {
            // At 99.9 the floor still gives 99, so the end writes 100 itself instead of relying on
            // the last tween step.
            ShowPercent(100);
            if (_onLoadComplete) {
                _onLoadComplete();
            }
        });
}

void LoadingScreen::ShowPercent(int percent) {
    if (Engine::Text* label = _loadingPercentText.Get()) {
        std::string text = std::to_string(percent) + "%";
        // The tween asks far more often than the number changes: about 240 times in 4 s at 60
        // frames a second, for at most 101 different texts.
        if (label->GetText() != text) {
            label->SetText(std::move(text));
        }
    }
}

void LoadingScreen::OpenMainMenu() {
    UIService* ui = _uiService.Get();
    if (!ui) {
        Engine::Log::Error("Loading screen: no UI service to open the main menu", this);
        return;
    }
    ui->Screens().OpenScreen(
        std::make_shared<ScreenOpenProperties>(ProjectConstants::UIScreenType::Main), true, true);
    if (_bottomNavigation) {
        // At the top of the scene, so that it outlives this screen.
        Engine::Prefab::Instantiate(*_bottomNavigation.Get(), nullptr);
    } else {
        Engine::Log::Error("Loading screen: no bottom navigation template", this);
    }
}

}  // namespace Gigglewick
