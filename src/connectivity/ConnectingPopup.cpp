/*
 * Runs one connection check per press of the try-again button. TryAgain locks the button, shows
 * the indicator and asks the monitor; OnReport undoes both and hides the overlay if the answer is
 * Connected.
 */
#include "connectivity/ConnectingPopup.h"

#include "connectivity/InternetConnectionMonitor.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace InternetConnectionMonitoring {

GW_REGISTER_COMPONENT(ConnectingPopup)

void ConnectingPopup::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("tryAgain", tryAgain);
    v.Field("indicator", indicator);
}

void ConnectingPopup::Show() {
    GetGameObject().SetActive(true);
}

void ConnectingPopup::Hide() {
    GetGameObject().SetActive(false);
}

void ConnectingPopup::Start() {
    if (Engine::Button* button = tryAgain.Get()) {
        button->onClick.Add(this, [this] { TryAgain(); });
    } else {
        Engine::Log::Error("ConnectingPopup: tryAgain is not set", &GetGameObject());
    }
}

void ConnectingPopup::TryAgain() {
    if (Engine::Button* button = tryAgain.Get()) {
        // Locked until the report, so further presses cannot start more checks meanwhile.
        button->SetInteractable(false);
    }
    if (Engine::GameObject* shown = indicator.Get()) {
        shown->SetActive(true);
    }
    InternetConnectionMonitor* monitor = InternetConnectionMonitor::Instance();
    if (!monitor) {
        Engine::Log::Error("ConnectingPopup: no InternetConnectionMonitor", &GetGameObject());
        // Goes through the normal report, so the button and indicator recover instead of staying
        // in the checking state.
        OnReport(ConnectionState::Disconnected);
        return;
    }
    // The report may come after the popup is destroyed; the handle then tests false and the answer
    // is dropped.
    Engine::Handle<ConnectingPopup> self(this);
    monitor->ForceConnectionCheck([self](ConnectionState state) {
        if (self) {
            self->OnReport(state);
        }
    });
}

void ConnectingPopup::OnReport(ConnectionState state) {
    if (Engine::Button* button = tryAgain.Get()) {
        button->SetInteractable(true);
    }
    if (Engine::GameObject* shown = indicator.Get()) {
        shown->SetActive(false);
    }
    // After a Disconnected report the overlay stays, ready for another try.
    if (state == ConnectionState::Connected) {
        Hide();
    }
}

}  // namespace InternetConnectionMonitoring
