#pragma once

#include <memory>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"
#include "games/RhythmGamesConfig.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// The rhythm game's menu: one button per track, the player's total rhythm score (raised to
/// the leaderboard's score when that is higher) and a button that shows the leaderboard.
class RhythmMenu : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(RhythmMenu, Velvik::Core::Services::UI::UIScreen)
public:
    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    const RhythmGamesConfig* Config() const { return config.Get(); }

private:
    void ShowTotal();

    Engine::AssetRef<RhythmGamesConfig> config;
    Engine::AssetRef<const Engine::TemplateAsset> trackButton;
    Engine::Handle<Engine::RectTransform> buttonsHolder;
    Engine::Handle<Engine::TextLabel> totalScore;
    Engine::Handle<Engine::Button> leaderBoardButton;

    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
};

}  // namespace Gigglewick
