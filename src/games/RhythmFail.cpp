/*
 * Ends a failed run by destroying its game object and opening another screen. Retry takes the data
 * out of the old game and gives it to a new play screen, while going back opens the rhythm menu.
 * The device back key shares the back button's path, and both exits do nothing once the screen is
 * closing.
 */
#include "games/RhythmFail.h"

#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "games/RhythmGame.h"
#include "games/RhythmPlay.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(RhythmFail)

RhythmFail::RhythmFailScreenOpenProperties::RhythmFailScreenOpenProperties(RhythmGame* game)
    : ScreenOpenProperties(UIScreenType::RhythmFail), Game(game) {}

void RhythmFail::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("retryButton", retryButton);
    v.Field("backButton", backButton);
    v.Inject("_uiService", &RhythmFail::_uiService);
}

void RhythmFail::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    auto* props = dynamic_cast<RhythmFailScreenOpenProperties*>(args.get());
    if (!props) {
        return;
    }
    _game = props->Game;
    _wired = true;
    if (Engine::Button* retry = retryButton.Get()) {
        retry->onClick.Add(this, [this] { Retry(); });
    }
    if (Engine::Button* back = backButton.Get()) {
        back->onClick.Add(this, [this] { Back(); });
    }
}

void RhythmFail::Retry() {
    RhythmGame* game = _game.Get();
    auto* ui = _uiService.Get();
    if (IsClosing() || !game || !ui) {
        return;
    }
    // The properties are built from the game's data before the game is destroyed; the other order
    // would read from an object already given up.
    auto props = std::make_shared<RhythmPlay::RhythmPlayScreenOpenProperties>(game->Data());
    Engine::Destroy(&game->GetGameObject());
    ui->Screens().OpenScreen(std::move(props), true, true);
}

void RhythmFail::Back() {
    auto* ui = _uiService.Get();
    // `_wired` becomes true only when `OnOpen` received its own kind of arguments, so going back
    // is ignored until then. A game that is already gone is no obstacle here, unlike in `Retry`,
    // which needs its data.
    if (IsClosing() || !_wired || !ui) {
        return;
    }
    if (RhythmGame* game = _game.Get()) {
        Engine::Destroy(&game->GetGameObject());
    }
    ui->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::RhythmMenu), true,
                             true);
}

void RhythmFail::OnDeviceBackButton() {
    Back();
}

}  // namespace Gigglewick
