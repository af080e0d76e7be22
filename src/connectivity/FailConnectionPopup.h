#pragma once

#include "connectivity/ConnectionState.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "ui/UIPopup.h"

namespace InternetConnectionMonitoring {

/// Behaviour of the popup of type FailConection, on the object of its UIPopup: the retry button
/// starts a forced check; a Connected report closes the popup, any other report shakes its
/// panel (scale to 0.9, back to 1 with OutBack) and leaves it open.
class FailConnectionPopup : public Engine::Component {
    GW_COMPONENT(FailConnectionPopup, Engine::Component)
public:
    void OnRetryButtonClicked();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnReport(ConnectionState state);
    void Shake();

    float _failAnimDurationIn = 0;
    float _failAnimDurationOut = 0;
    Engine::Handle<Engine::Button> _retryButton;
    Engine::Handle<Engine::Transform> _baseTransform;
    Engine::Handle<Velvik::Core::Services::UI::UIPopup> _popup;
};

}  // namespace InternetConnectionMonitoring
