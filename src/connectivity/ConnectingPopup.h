#pragma once

#include "connectivity/ConnectionState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace InternetConnectionMonitoring {

/// A plain overlay (the developer panel shows it) with a try-again button that runs a forced
/// check while an indicator is shown; a Connected report hides the overlay.
class ConnectingPopup : public Engine::Component {
    GW_COMPONENT(ConnectingPopup, Engine::Component)
public:
    void Show();
    void Hide();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void TryAgain();
    void OnReport(ConnectionState state);

    Engine::Handle<Engine::Button> tryAgain;
    Engine::Handle<Engine::GameObject> indicator;
};

}  // namespace InternetConnectionMonitoring
