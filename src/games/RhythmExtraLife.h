#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "games/RhythmGamesConfig.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

class RhythmGame;

/// After a run's first failure: a rewarded video continues the same game; a skip button,
/// shown after a countdown, gives up the run.
class RhythmExtraLife : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(RhythmExtraLife, Velvik::Core::Services::UI::UIScreen)
public:
    class RhythmExtraLifeScreenOpenProperties
        : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        RhythmExtraLifeScreenOpenProperties(RhythmGame* game, RhythmGamesConfig::RhythmData data);
        Engine::Handle<RhythmGame> Game;
        RhythmGamesConfig::RhythmData Data;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    /// The device back key gives the run up, as skip does, whether or not a video is on.
    void OnDeviceBackButton() override;
    void Reflect(Engine::FieldVisitor& v) override;

    void OnRewardClicked();
    void OnSkipClicked();
    bool Interactable() const { return _interactable; }

    /// Seconds of countdown before the skip button shows.
    int secondsToShowSkip = 3;

private:
    Engine::Task SkipCountdown();
    void OpenFail();

    Engine::Handle<Engine::RectTransform> heartIcon;
    Engine::Handle<Engine::TextLabel> timeText;
    Engine::Handle<Engine::Button> rewardButton;
    Engine::Handle<Engine::Button> skipButton;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    bool _interactable = true;
    Engine::Handle<RhythmGame> _game;
    RhythmGamesConfig::RhythmData _data;
};

}  // namespace Gigglewick
