#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
}

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

class RhythmGame;

/// The end of a failed run: retry the track with a new game, or go back to the rhythm menu.
class RhythmFail : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(RhythmFail, Velvik::Core::Services::UI::UIScreen)
public:
    class RhythmFailScreenOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        explicit RhythmFailScreenOpenProperties(RhythmGame* game);
        Engine::Handle<RhythmGame> Game;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void OnDeviceBackButton() override;
    void Reflect(Engine::FieldVisitor& v) override;

    void Retry();
    void Back();

private:
    Engine::Handle<Engine::Button> retryButton;
    Engine::Handle<Engine::Button> backButton;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<RhythmGame> _game;
    bool _wired = false;
};

}  // namespace Gigglewick
