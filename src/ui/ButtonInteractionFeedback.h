#pragma once

#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "ui/ButtonInteractionFeedbackConfig.h"

namespace Engine {
class Selectable;
}

namespace Velvik::Core::Services {
class DataService;
class ISoundService;
}  // namespace Velvik::Core::Services

namespace Velvik::Core::Services::UI {

/// Press feedback of a button: on pointer down the object shrinks, the phone vibrates and a
/// click sounds (each as the options say and the user's settings allow); on release it
/// springs back. The options are picked at each event from the button's state then, so a
/// button switched off between down and up releases with the non-interactable options.
class ButtonInteractionFeedback : public Engine::Component,
                                  public Engine::IPointerDownHandler,
                                  public Engine::IPointerUpHandler {
    GW_COMPONENT(ButtonInteractionFeedback, Engine::Component)
public:
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const ButtonInteractionFeedbackConfig::ButtonInteractionFeedbackOptions& Options() const;
    void ScaleTo(float scale, float duration, Engine::Ease ease);

    Engine::AssetRef<ButtonInteractionFeedbackConfig> config;
    Engine::Handle<DataService> _dataService;
    Engine::Handle<ISoundService> _soundService;
    Engine::Handle<Engine::Selectable> selectable;
    bool _ready = false;
};

}  // namespace Velvik::Core::Services::UI
