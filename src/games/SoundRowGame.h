#pragma once

#include <memory>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Math.h"
#include "ui/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
class ISoundService;
namespace UI {
class EffectSequencePlayer;
class UIService;
}  // namespace UI
}  // namespace Velvik::Core::Services

namespace Gigglewick {

class RowGameCard;

/// The row game: the cards of a row pulse one after another, each with its sound, and the user
/// taps them back in the same order. A finished row makes the next one a card longer, a wrong
/// tap starts again with two. No card follows itself within a row. The dots show how far the
/// user has come; the longest row shown is the saved record.
class SoundRowGame : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(SoundRowGame, Velvik::Core::Services::UI::UIScreen)
public:
    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    const std::vector<Engine::Handle<RowGameCard>>& Cards() const { return _cards; }
    const std::vector<Engine::Handle<RowGameCard>>& Row() const { return _row; }
    const std::vector<Engine::Handle<Engine::Image>>& Dots() const { return _dots; }
    int CurrentCard() const { return _currentCard; }
    int CardsInRow() const { return _cardsInRow; }
    bool Inited() const { return _inited; }

private:
    void OnSoundLoaded();
    void StartGame();
    void OnCardClicked(RowGameCard* card);
    void RowCompleted();
    void RowFailed();
    void UpdateScore(int score);
    Engine::Task RowDisplayTask();
    Engine::Task DotUpdateTask();
    /// The colour tween and the 0.8 → 1 bounce of one dot.
    void PulseDot(size_t index, Engine::Color color);

    Engine::AssetRef<SoundsHolder> soundsHolder;
    Engine::Handle<Engine::RectTransform> buttonsHolder;
    Engine::Handle<Engine::RectTransform> dotsHolder;
    Engine::AssetRef<const Engine::TemplateAsset> rowGameCard;
    Engine::AssetRef<const Engine::TemplateAsset> dot;
    Engine::Handle<Engine::GameObject> raycastBlock;
    Engine::Handle<Engine::Text> highScore;
    Engine::Handle<Engine::Text> currentScore;
    Engine::Handle<Velvik::Core::Services::UI::EffectSequencePlayer> loadingFeedback;
    int cardsCount = 4;
    float cardPulseDelay = 0.6f;
    Engine::Color dotEnabled{1, 0.82f, 0.25f, 1};
    Engine::Color dotDisabled{1, 1, 1, 0.35f};

    Engine::Handle<Velvik::Core::Services::UI::UIService> uiService;
    Engine::Handle<Velvik::Core::Services::DataService> dataService;
    Engine::Handle<Velvik::Core::Services::ISoundService> soundService;
    bool _inited = false;
    int _currentCard = 0;
    int _cardsInRow = 2;
    std::vector<Engine::Handle<RowGameCard>> _cards;
    std::vector<Engine::Handle<RowGameCard>> _row;
    std::vector<Engine::Handle<Engine::Image>> _dots;
};

}  // namespace Gigglewick
