#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "games/RhythmGamesConfig.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace Engine

namespace Velvik::Core::Services::UI {
class EffectSequencePlayer;
class UIService;
}  // namespace Velvik::Core::Services::UI

namespace Gigglewick {

class RhythmFieldView;
class RhythmGame;

/// The run of the rhythm game. A new run makes the game from its template at the scene root
/// (so it outlives this screen), a continued run takes the failed game back. Horizontal drags
/// over the screen steer the ball; the screen shows the score, the progress, a sweeping hand
/// until the first drag and a banner for each combo.
class RhythmPlay : public Velvik::Core::Services::UI::UIScreen,
                   public Engine::IDragHandler,
                   public Engine::IInitializePotentialDragHandler {
    GW_COMPONENT(RhythmPlay, Velvik::Core::Services::UI::UIScreen)
public:
    class RhythmPlayScreenOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        /// A new run of the track.
        explicit RhythmPlayScreenOpenProperties(RhythmGamesConfig::RhythmData data);
        /// The failed game, continued.
        explicit RhythmPlayScreenOpenProperties(RhythmGame* game);
        std::optional<RhythmGamesConfig::RhythmData> Data;
        /// NOTE: a handle: the game may be gone when these properties are opened again.
        Engine::Handle<RhythmGame> Game;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void OnDeviceBackButton() override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void Reflect(Engine::FieldVisitor& v) override;

    RhythmGame* Game() const { return _gameInstance.Get(); }
    bool ShowsExtraLife() const { return _showExtraLife; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameInit();
    void OnGameComboAdded();
    void OnGameWin();
    void OnGameFail();
    void Back();
    Engine::Task OpenWinLater();

    Engine::AssetRef<const Engine::TemplateAsset> gameTemplate;
    /// Draws the game's field behind the screen's UI.
    Engine::Handle<RhythmFieldView> fieldView;
    Engine::Handle<Engine::TextLabel> scoreCounter;
    Engine::Handle<Engine::Slider> progressSlider;
    Engine::Handle<Engine::Button> buttonBack;
    Engine::Handle<Velvik::Core::Services::UI::EffectSequencePlayer> loadingFeedback;
    float winScreenOpenDelay = 1;
    float comboUiDuration = 0.6f;
    Engine::Handle<Engine::TextLabel> comboUi;
    std::vector<Engine::Color> comboUiColors;
    float tutorialHandMoveDuration = 1;
    Engine::Handle<Engine::CanvasGroup> tutorialUiRoot;
    Engine::Handle<Engine::RectTransform> tutorialHand;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    bool _showExtraLife = false;
    bool _gameStarted = false;
    int _currentComboUiColor = 0;
    Engine::Handle<RhythmGame> _gameInstance;
    RhythmGamesConfig::RhythmData _data;
};

}  // namespace Gigglewick
