/*
 * Runs a privacy button that leads either to the consent form or to the policy page in a browser.
 * Awake wires the click to Policy and hides the button, and Start shows it again. Policy makes the
 * choice anew at each click, not once at start.
 */
#include "ads/PolicyScreenButton.h"

#include "ads/UMPController.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "platform/Device.h"
#include "platform/IBrowser.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(PolicyScreenButton)

void PolicyScreenButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_policyButton", _policyButton);
    v.Field("_privacyPolicyURL", _privacyPolicyURL);
}

void PolicyScreenButton::Awake() {
    if (Engine::Button* button = _policyButton.Get()) {
        // Handlers added earlier are dropped, so a click leads to Policy alone.
        button->onClick.Clear();
        button->onClick.Add(this, [this] { Policy(); });
        button->GetGameObject().SetActive(false);
    }
}

void PolicyScreenButton::Start() {
    _isPolicy = true;
    if (Engine::Button* button = _policyButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
}

void PolicyScreenButton::Policy() {
    // Without a consent controller (ads never started) there is no form: the page it is.
    Ads::UMPController* ump = Ads::UMPController::Instance();
    // The form comes first; the page is for when there is no controller or it offers no change of
    // options.
    if (ump && ump->CanChangePrivacyOptions()) {
        ump->OnShowPrivacyOptionsForm();
        return;
    }
    Platform::IBrowser* browser = Platform::Services::Browser();
    if (!browser || _privacyPolicyURL.empty()) {
        Engine::Log::Error("Privacy policy: no browser or no address to open", this);
        return;
    }
    browser->OpenUrl(_privacyPolicyURL);
}

}  // namespace Velvik::Core::Services::UI
