#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/render3d/ModelCamera.h"
#include "engine/render3d/ModelLight.h"
#include "engine/render3d/RgbaTexture.h"

namespace Gigglewick {

class ModelIconPlacerService;

/// The animated 3D model that pictures a catalogue entry: sits on the root of an icon object
/// (model, camera, two lights) and hands out the picture its camera draws. Each UI element makes
/// its own instance, shows `GetTexture` in a raw image and destroys the instance when it goes.
/// The camera draws only while the icon's object is active, so elements deactivate icons that
/// are off the screen.
class ModelIcon : public Engine::Component {
    GW_COMPONENT(ModelIcon, Engine::Component)
public:
    /// Made on the first call with `size` cut towards zero; later calls return that texture
    /// whatever size they ask for. Its pixels come with the camera's first picture (until then
    /// `pixels` is empty and `contentHash` 0).
    std::shared_ptr<Engine::RgbaTexture> GetTexture(Engine::Vector2 size);
    /// Each light keeps its colour's hue and value at full saturation (white becomes red).
    void SetLightsColors(Engine::Color bottomLightColor, Engine::Color topLightColor);
    /// Starts the sound animation stretched to `duration` seconds, or ends it.
    void SetActiveAnim(bool arg, float duration);

    /// An icon of a model file key (e.g. "models/Cow.json") built in code, under the placer's
    /// object when the scene has a placer. Its object and the rest of the rig go with
    /// `Destroy(&icon->GetGameObject())`.
    static ModelIcon* Create(const std::string& modelKey);

    const std::shared_ptr<Engine::RgbaTexture>& CurrentTexture() const { return _currentTexture; }
    bool HasStarted() const { return _animator.has_value(); }

    void Reflect(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task PlayNextFrame();

    int depth = 16;
    std::string format = "RGBA32";
    Engine::Handle<Engine::ModelCamera> modelCamera;
    Engine::Handle<Engine::ModelLight> topLight;
    Engine::Handle<Engine::ModelLight> bottomLight;

    Engine::Handle<ModelIconPlacerService> _placerService;
    std::shared_ptr<Engine::RgbaTexture> _currentTexture;
    std::optional<std::vector<Engine::Handle<Engine::ModelAnimator>>> _animator;
    Engine::TaskId _playTask;
};

}  // namespace Gigglewick
