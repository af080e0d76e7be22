#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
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

class RhythmGame;

/// The end of a won run: the score and the track's record so far, and a moving roulette. A
/// watched rewarded video books the score times the roulette's multiplier at the moment of the
/// click; skip books the score as it is. Either way the rhythm menu opens and the game goes.
class RhythmWin : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(RhythmWin, Velvik::Core::Services::UI::UIScreen)
public:
    class RhythmWinScreenOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        explicit RhythmWinScreenOpenProperties(RhythmGame* game);
        Engine::Handle<RhythmGame> Game;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    /// The device back key takes the points as they are, even after a skipped video.
    void OnDeviceBackButton() override;
    void Reflect(Engine::FieldVisitor& v) override;

    void OnRewardedClicked();
    void OnSkipClicked();
    /// The run's score times the whole part of the roulette curve at `value`.
    int OfferedPoints(float value) const;
    float RouletteValue() const { return _rouletteValue; }
    bool Interactable() const { return _interactable; }

    /// Multiplier over arrow position: keys (position, multiplier), straight between keys;
    /// none: 1 everywhere. Only its whole part counts.
    std::vector<Engine::Vector2> rouletteCurve;

private:
    Engine::Task ShowSkipLater();
    void SetRoulette(float v);
    void SetScore(int points);
    void OpenMenu();
    float Curve(float v) const;
    int RunScore() const;

    float buttonSkipShowDelay = 2;
    Engine::Handle<Engine::Button> buttonRewarded;
    Engine::Handle<Engine::Button> buttonSkip;
    Engine::Handle<Engine::TextLabel> buttonRewardText;
    Engine::Handle<Engine::TextLabel> scoreText;
    Engine::Handle<Engine::TextLabel> recordText;
    float rouletteCycleDuration = 1.5f;
    Engine::Handle<Engine::RectTransform> rouletteArrow;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    bool _interactable = true;
    bool _booked = false;
    float _rouletteValue = 0;
    Engine::Handle<RhythmGame> _game;
    int _score = 0;
    int _trackId = -1;
};

}  // namespace Gigglewick
