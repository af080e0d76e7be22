#pragma once

#include <functional>
#include <memory>

#include "engine/core/ConfigAsset.h"
#include "ui/UIScreen.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// The first screen: a percentage counts from 0 to 100 over a fixed time while the artwork
/// grows, then the completion action runs. By default that opens the main menu and creates the
/// bottom navigation bar; a caller that opens the screen with LoadingScreenProperties runs its
/// own pause and action instead (no second bar).
class LoadingScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(LoadingScreen, Velvik::Core::Services::UI::UIScreen)
public:
    class LoadingScreenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        LoadingScreenProperties(float duration, std::function<void()> onLoadComplete)
            : ScreenOpenProperties(ProjectConstants::UIScreenType::Loading),
              Duration(duration),
              OnLoadComplete(std::move(onLoadComplete)) {}

        /// Seconds.
        float Duration;
        std::function<void()> OnLoadComplete;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    /// The duration chosen by the last open, in seconds.
    float Duration() const { return _duration; }

protected:
    void Awake() override;

private:
    void ShowPercent(int percent);
    void OpenMainMenu();

    float _usualLoadingDuration = 2.0f;
    float _firstStartLoadingDuration = 4.0f;
    Engine::Handle<Engine::RectTransform> _loadingUiParent;
    Engine::Handle<Engine::Text> _loadingPercentText;
    Engine::AssetRef<const Engine::TemplateAsset> _bottomNavigation;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;

    float _duration = 0;
    std::function<void()> _onLoadComplete;
};

}  // namespace Gigglewick
