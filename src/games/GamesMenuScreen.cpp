/*
 * Connects the menu's authored buttons to the screens they open. Start injects the UI service and
 * then adds one click handler per entry; the service is looked up again at each click, and a click
 * without it does nothing.
 */
#include "games/GamesMenuScreen.h"

#include <memory>

#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(GamesMenuScreen)

void GamesMenuScreen::GameButton::Reflect(Engine::FieldVisitor& v) {
    v.Field("gameButton", gameButton);
    v.Field("screenType", screenType);
}

void GamesMenuScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("buttons", buttons);
    v.Inject("_uiService", &GamesMenuScreen::_uiService);
}

void GamesMenuScreen::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    for (const GameButton& entry : buttons) {
        Engine::Button* button = entry.gameButton.Get();
        if (!button) {
            Engine::Log::Error("Games menu: a game entry has no button", this);
            // One entry without a button is logged and skipped; the entries after it are still
            // connected.
            continue;
        }
        // The handler keeps its own copy, so it does not depend on the entry in the vector.
        const ProjectConstants::UIScreenType type = entry.screenType;
        button->onClick.Add(this, [this, type] {
            if (auto* ui = _uiService.Get()) {
                ui->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(type), true, true);
            }
        });
    }
}

}  // namespace Gigglewick
