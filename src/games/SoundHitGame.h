#pragma once

#include <memory>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "engine/core/ConfigAsset.h"
#include "ui/UIScreen.h"

namespace Engine {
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

class HitGameCard;

/// The hit game: every `showDelay` seconds a random card that is not up rises and plays its
/// sound; a tap on a card that is fully up scores and takes it out of the deal. When every card
/// is hit, a win sound plays and the loading screen leads to a new deal that carries the score
/// on. The series' score lives for the run of the app; the best score is saved.
class SoundHitGame : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(SoundHitGame, Velvik::Core::Services::UI::UIScreen)
public:
    class SoundHitGameOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        explicit SoundHitGameOpenProperties(bool restart)
            : ScreenOpenProperties(ProjectConstants::UIScreenType::SoundHitGame),
              Restart(restart) {}
        bool Restart;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    static int Score() { return s_score; }
    static void ResetScore() { s_score = 0; }
    const std::vector<Engine::Handle<HitGameCard>>& Cards() const { return _cards; }
    bool Inited() const { return _inited; }

private:
    void UpdateScore(int score);
    void OnSoundLoaded();
    void OnCardClicked(HitGameCard* card);
    void OnCardComplete(HitGameCard* card);
    Engine::Task PopUpTask();

    Engine::AssetRef<SoundsHolder> soundsHolder;
    Engine::Handle<Engine::RectTransform> buttonsHolder;
    Engine::AssetRef<const Engine::TemplateAsset> hitGameCard;
    Engine::Handle<Engine::Text> highScore;
    Engine::Handle<Engine::Text> currentScore;
    Engine::Handle<Engine::RectTransform> hammer;
    Engine::Handle<Velvik::Core::Services::UI::EffectSequencePlayer> loadingFeedback;
    float restartDuration = 2;
    int cardsCount = 6;
    float showHideAnimDuration = 0.3f;
    float showDelay = 1;

    static int s_score;
    Engine::Handle<Velvik::Core::Services::UI::UIService> uiService;
    Engine::Handle<Velvik::Core::Services::DataService> dataService;
    Engine::Handle<Velvik::Core::Services::ISoundService> soundService;
    bool _inited = false;
    std::vector<Engine::Handle<HitGameCard>> _cards;
};

}  // namespace Gigglewick
