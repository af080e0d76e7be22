#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Velvik::Core::Services::UI {

/// A menu's privacy button: it opens the consent SDK's privacy options form when the SDK asks
/// for one, and otherwise the privacy-policy page in the system browser. Put it on a parent of
/// the button: the button stays hidden until this component starts.
class PolicyScreenButton : public Engine::Component {
    GW_COMPONENT(PolicyScreenButton, Engine::Component)
public:
    void Policy();
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Handle<Engine::Button> _policyButton;
    std::string _privacyPolicyURL;
    bool _isPolicy = false;
};

}  // namespace Velvik::Core::Services::UI
