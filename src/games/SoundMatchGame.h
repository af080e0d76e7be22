#pragma once

#include <memory>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "core/SoundType.h"
#include "engine/core/ConfigAsset.h"
#include "ui/UIScreen.h"

namespace Engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Velvik::Core::Services {
class ISoundService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

class MatchGameCard;

/// The memory game: `cardPairs` sounds from different categories, each on `cardsInPair`
/// face-down cards. A turned card plays its sound; once the turn's cards all share one sound
/// and are `cardsInPair`, they stay open, and a card with another sound closes them all. With
/// every set found, the loading screen leads to a fresh deal; the history is left alone, so
/// back still leaves to where the first game was opened from.
///
/// NOTE: a turn is judged in a task of the runtime on real-time waits; it checks the screen
/// and its cards before every step, since the screen may have closed meanwhile.
class SoundMatchGame : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(SoundMatchGame, Velvik::Core::Services::UI::UIScreen)
public:
    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    const std::vector<Engine::Handle<MatchGameCard>>& AllCards() const { return _allCards; }
    const std::vector<Engine::Handle<MatchGameCard>>& OpenedCards() const { return _openedCards; }
    int CardsToOpen() const { return _cardsToOpen; }

protected:
    void OnDestroy() override;

private:
    void BuildCards();
    void OnSoundLoaded();
    void DisableLoading();
    void OnCardAnimPlay(MatchGameCard* card, bool playing);
    void OnCardOpened(MatchGameCard* card);
    static Engine::Task JudgeTurn(Engine::Handle<SoundMatchGame> game,
                                  Engine::Handle<MatchGameCard> card);
    void StepWin();
    void StepFailed();
    static Engine::Task GameWin(Engine::Handle<SoundMatchGame> game, float duration);
    void PlaySound(const std::shared_ptr<SoundsHolder::Sound>& sound);
    void PlaySound(ProjectConstants::SoundType kind);
    void StopCurrentSound();

    int cardPairs = 6;
    int cardsInPair = 2;
    float loadingDuration = 1.5f;
    float animDuration = 0.4f;
    float winAnimDuration = 0.5f;
    float animEndDelay = 0.8f;
    float disableLoadingDuration = 0.3f;
    Engine::Handle<Engine::GameObject> blockRaycastPanel;
    Engine::Handle<Engine::RectTransform> cardsHolder;
    Engine::AssetRef<const Engine::TemplateAsset> matchGameCard;
    Engine::AssetRef<SoundsHolder> soundsConfig;
    Engine::Handle<Engine::CanvasGroup> loadingPanel;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;
    int _cardsToOpen = 0;
    Engine::Handle<Engine::AudioSource> _audioSource;
    std::vector<Engine::Handle<MatchGameCard>> _openedCards;
    std::vector<Engine::Handle<MatchGameCard>> _cardsInAnim;
    std::vector<Engine::Handle<MatchGameCard>> _allCards;
    std::vector<std::shared_ptr<SoundsHolder::SoundCategory>> _soundGroups;
};

}  // namespace Gigglewick
