/*
 * Opening the rhythm menu first clears finished runs out of the screen history, then fills the
 * menu from the track list and the saved data. The total score is shown at once from the saved
 * data and again when the leaderboard answers, both times through one label update. The track
 * buttons are rebuilt from the template on each open, and each then looks after its own unlock
 * state and clicks. Services are injected at the start of the opening, since all later steps read
 * them.
 */
#include "games/RhythmMenu.h"

#include <string>

#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmMenuButton.h"
#include "gameservices/GameServiceManager.h"
#include "gameservices/LeaderboardNames.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(RhythmMenu)

void RhythmMenu::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("config", config);
    v.Field("trackButton", trackButton);
    v.Field("buttonsHolder", buttonsHolder);
    v.Field("totalScore", totalScore);
    v.Field("leaderBoardButton", leaderBoardButton);
    v.Inject("_dataService", &RhythmMenu::_dataService);
    v.Inject("_uiService", &RhythmMenu::_uiService);
}

void RhythmMenu::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    // A run ends here: its screens (and the menu that started it) are no way back, since
    // their game is gone. Back from the menu leaves the rhythm game.
    if (auto* ui = _uiService.Get()) {
        ui->Screens().DropHistoryTop([](const ScreenOpenProperties& entry) {
            switch (entry.screenType) {
                case UIScreenType::RhythmMenu:
                case UIScreenType::RhythmPlay:
                case UIScreenType::RhythmExtraLife:
                case UIScreenType::RhythmFail:
                case UIScreenType::RhythmWin:
                    return true;
                default:
                    return false;
            }
        });
    }
    auto* data = _dataService.Get();
    if (!data || !config) {
        Engine::Log::Error("Rhythm menu: no data service or track list", this);
        return;
    }
    // Comes before the buttons are built, so that each listed track has a saved entry when its
    // button looks up the unlock state.
    config->ExtendTrackDatas(data->Data());

    // The answer may come after the menu is gone, or at once (before any sign-in).
    Engine::Handle<RhythmMenu> self(this);
    // The service has its own handle, apart from the menu's: a late answer still raises the stored
    // total when the menu is gone, and only the label update is skipped.
    Engine::Handle<Velvik::Core::Services::DataService> service = _dataService;
    GameServices::GameServiceManager::Ensure()->GetScore(
        GameServices::LeaderboardNames::Main, [self, service](int64_t lb) {
            auto* d = service.Get();
            if (!d) {
                return;
            }
            int64_t& total = d->Data().RhythmTotalScore;
            Engine::Log::Info("RhythmMenu update score: data : " + std::to_string(total) +
                              ", lb : " + std::to_string(lb));
            // The total only goes up: a stored 500 becomes 800 for a leaderboard score of 800, but
            // stays 500 for a score of 300.
            if (total < lb) {
                total = lb;
            }
            if (self) {
                self->ShowTotal();
            }
        });
    Engine::Log::Info("RhythmMenu update score: data : " +
                      std::to_string(data->Data().RhythmTotalScore));
    // Shows the stored total without waiting for the leaderboard's answer, which may come much
    // later.
    ShowTotal();

    if (Engine::RectTransform* holder = buttonsHolder.Get()) {
        Engine::GameObject& parent = holder->GetGameObject();
        // Child 0 has to leave the parent at once for this loop to end; with a deferred destroy
        // the count would not drop.
        while (parent.ChildCount() > 0) {
            Engine::DestroyImmediate(parent.Child(0));
        }
        for (const RhythmGamesConfig::RhythmData& track : config->Tracks()) {
            // An unset template gives a null object, which ends in the same error as a template
            // without the button component. The loop then stops, because the remaining tracks
            // would fail in the same way.
            Engine::GameObject* object =
                trackButton ? Engine::Prefab::Instantiate(*trackButton.Get(), &parent) : nullptr;
            RhythmMenuButton* button = object ? object->GetComponent<RhythmMenuButton>() : nullptr;
            if (!button) {
                Engine::Log::Error("Rhythm menu: the track button template has no RhythmMenuButton",
                                   this);
                break;
            }
            button->Build(track);
        }
    }
    if (Engine::Button* board = leaderBoardButton.Get()) {
        board->onClick.Add(this, [] { GameServices::GameServiceManager::ShowLeaderboard(); });
    }
}

// Reads the service anew on each call, so it can run from the opening or from the late answer;
// without a label or a service it does nothing.
void RhythmMenu::ShowTotal() {
    auto* data = _dataService.Get();
    if (Engine::TextLabel* label = totalScore.Get(); label && data) {
        label->SetText(std::to_string(data->Data().RhythmTotalScore) + "<sprite index=0>");
    }
}

}  // namespace Gigglewick
