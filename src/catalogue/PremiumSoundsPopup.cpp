/*
 * Offers one pack, named by the arguments the popup is opened with, in exchange for a rewarded
 * video. OnOpened wires both buttons, starts the delay that holds back the cancel button and takes
 * over the pack name. Unlock hands that name to RewardedUnlock and closes the popup once the video
 * has been watched.
 */
#include "catalogue/PremiumSoundsPopup.h"

#include "catalogue/RewardedUnlock.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::PopupOpenProperties;

GW_REGISTER_COMPONENT(PremiumSoundsPopup)

void PremiumSoundsPopup::Reflect(Engine::FieldVisitor& v) {
    UIPopup::Reflect(v);
    v.Field("cancelButtonDelay", cancelButtonDelay);
    v.Field("getButton", getButton);
    v.Field("cancelButton", cancelButton);
    v.Inject("_dataService", &PremiumSoundsPopup::_dataService);
    v.Inject("_uiService", &PremiumSoundsPopup::_uiService);
}

void PremiumSoundsPopup::OnOpened(std::shared_ptr<PopupOpenProperties> args) {
    UIPopup::OnOpened(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (Engine::Button* get = getButton.Get()) {
        get->onClick.Add(this, [this] { Unlock(); });
    }
    if (Engine::Button* cancel = cancelButton.Get()) {
        cancel->onClick.Add(this, [this] { Close(); });
    }
    StartCoroutine(CancelDelay());
    // Arguments of another type, or none, name no pack to offer, so the popup closes at once.
    if (auto* offer = dynamic_cast<Args*>(args.get())) {
        _packName = offer->PackName;
    } else {
        Close();
    }
}

Engine::Task PremiumSoundsPopup::CancelDelay() {
    Engine::Button* cancel = cancelButton.Get();
    if (!cancel) {
        co_return;
    }
    cancel->GetGameObject().SetActive(false);
    co_await Engine::Seconds(cancelButtonDelay);
    // The button is looked up again because it may have been destroyed during the wait.
    if (Engine::Button* button = cancelButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
}

void PremiumSoundsPopup::Unlock() {
    Engine::Handle<PremiumSoundsPopup> self(this);
    // The callback runs on success alone: after a failed video the popup stays open, and the
    // player can try again or cancel.
    RewardedUnlock::UnlockPremium(_dataService, _uiService, _packName, [self] {
        if (PremiumSoundsPopup* popup = self.Get()) {
            popup->Close();
        }
    });
}

}  // namespace Gigglewick
