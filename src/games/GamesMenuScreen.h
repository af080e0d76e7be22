#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
}

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

/// The menu of mini-games: each authored button opens its game's screen and puts the menu on
/// the history, so the back key on a game comes back here.
class GamesMenuScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(GamesMenuScreen, Velvik::Core::Services::UI::UIScreen)
public:
    struct GameButton {
        Engine::Handle<Engine::Button> gameButton;
        ProjectConstants::UIScreenType screenType = ProjectConstants::UIScreenType::SoundMatchGame;
        void Reflect(Engine::FieldVisitor& v);
    };

    const std::vector<GameButton>& Buttons() const { return buttons; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    std::vector<GameButton> buttons;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
};

}  // namespace Gigglewick
