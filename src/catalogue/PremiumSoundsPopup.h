#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "ui/PopupOpenProperties.h"
#include "ui/UIPopup.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// The offer of one premium pack: "get" shows a rewarded video that unlocks the pack for good;
/// the cancel button appears only after `cancelButtonDelay` seconds.
class PremiumSoundsPopup : public Velvik::Core::Services::UI::UIPopup {
    GW_COMPONENT(PremiumSoundsPopup, Velvik::Core::Services::UI::UIPopup)
public:
    class Args : public Velvik::Core::Services::UI::PopupOpenProperties {
    public:
        explicit Args(std::string packName)
            : PopupOpenProperties(ProjectConstants::UIPopupType::PremiumSoundsOffer),
              PackName(std::move(packName)) {}
        const std::string PackName;
    };

    void OnOpened(std::shared_ptr<Velvik::Core::Services::UI::PopupOpenProperties> args) override;
    const std::string& PackName() const { return _packName; }
    void Reflect(Engine::FieldVisitor& v) override;

private:
    void Unlock();
    Engine::Task CancelDelay();

    float cancelButtonDelay = 0;
    Engine::Handle<Engine::Button> getButton;
    Engine::Handle<Engine::Button> cancelButton;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    std::string _packName;
};

}  // namespace Gigglewick
