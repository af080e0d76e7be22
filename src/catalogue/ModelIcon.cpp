#include "catalogue/ModelIcon.h"

#include <algorithm>
#include <cmath>

#include "catalogue/ModelBehaviour.h"
#include "catalogue/ModelBehaviourSetDefault.h"
#include "catalogue/ModelIconPlacerService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render3d/ModelRig.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(ModelIcon)

namespace {

// Hue (0..1) and value of a colour; the saturation is dropped by the only caller.
void HueAndValue(Engine::Color c, float& hue, float& value) {
    const float maxc = std::max({c.r, c.g, c.b});
    const float minc = std::min({c.r, c.g, c.b});
    const float delta = maxc - minc;
    value = maxc;
    hue = 0;
    if (delta <= 0) {
        return;
    }
    if (maxc == c.r) {
        hue = (c.g - c.b) / delta;
    } else if (maxc == c.g) {
        hue = 2 + (c.b - c.r) / delta;
    } else {
        hue = 4 + (c.r - c.g) / delta;
    }
    hue /= 6;
    if (hue < 0) {
        hue += 1;
    }
}

Engine::Color FullySaturated(Engine::Color c) {
    float hue = 0;
    float value = 0;
    HueAndValue(c, hue, value);
    return Engine::Color::HSVToRGB(hue, 1, value);
}

// A pixel count from a UI size: cut towards zero; nothing negative or undefined.
int PixelCount(float v) {
    if (!(v > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(v, 16384.0f));
}

}  // namespace

void ModelIcon::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("depth", depth);
    v.Field("format", format);
    v.Field("modelCamera", modelCamera);
    v.Field("topLight", topLight);
    v.Field("bottomLight", bottomLight);
    v.Inject("_placerService", &ModelIcon::_placerService);
}

ModelIcon* ModelIcon::Create(const std::string& modelKey) {
    // Animators make their state behaviours when the model loads, so they must be known first.
    ModelBehaviour::Register();
    ModelBehaviourSetDefault::Register();
    Engine::GameObject* parent = nullptr;
    if (ServiceLocator* locator = ServiceLocator::Default();
        locator && locator->HasService<ModelIconPlacerService>()) {
        if (ModelIconPlacerService* placer = locator->GetService<ModelIconPlacerService>()) {
            parent = &placer->GetGameObject();
        }
    }
    Engine::ModelRig rig = Engine::ModelRig::Create(modelKey, parent);
    ModelIcon* icon = rig.root->AddComponent<ModelIcon>();
    icon->modelCamera = Engine::Handle<Engine::ModelCamera>(rig.camera);
    icon->topLight = Engine::Handle<Engine::ModelLight>(rig.topLight);
    icon->bottomLight = Engine::Handle<Engine::ModelLight>(rig.bottomLight);
    return icon;
}

void ModelIcon::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (ModelIconPlacerService* placer = _placerService.Get()) {
        placer->AddIcon(this);
    }
    std::vector<Engine::Handle<Engine::ModelAnimator>> animators;
    for (Engine::ModelAnimator* animator :
         GetGameObject().GetComponentsInChildren<Engine::ModelAnimator>(true)) {
        animators.emplace_back(animator);
    }
    _animator = std::move(animators);
}

std::shared_ptr<Engine::RgbaTexture> ModelIcon::GetTexture(Engine::Vector2 size) {
    if (_currentTexture) {
        return _currentTexture;
    }
    if (format != "RGBA32") {
        Engine::Log::Warning(
            "ModelIcon: texture format '" + format + "' is not supported; using RGBA32", this);
    }
    const int width = PixelCount(size.x);
    const int height = PixelCount(size.y);
    if (width == 0 || height == 0) {
        Engine::Log::Warning("ModelIcon: texture of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels shows nothing",
                             this);
    }
    _currentTexture = std::make_shared<Engine::RgbaTexture>();
    _currentTexture->depthBits = depth;
    // The pixels come with the first picture: an icon that is never on the screen (a row
    // below the fold) costs none.
    _currentTexture->width = width;
    _currentTexture->height = height;
    if (Engine::ModelCamera* camera = modelCamera.Get()) {
        camera->SetTargetTexture(_currentTexture);
    } else {
        Engine::Log::Error("ModelIcon: no modelCamera; the texture stays empty", this);
    }
    return _currentTexture;
}

void ModelIcon::SetLightsColors(Engine::Color bottomLightColor, Engine::Color topLightColor) {
    if (Engine::ModelLight* light = bottomLight.Get()) {
        light->color = FullySaturated(bottomLightColor);
    }
    if (Engine::ModelLight* light = topLight.Get()) {
        light->color = FullySaturated(topLightColor);
    }
}

void ModelIcon::SetActiveAnim(bool arg, float duration) {
    if (!_animator) {
        return;
    }
    // A start still waiting for its frame must not fire after the end was asked for.
    if (_playTask) {
        StopCoroutine(_playTask);
        _playTask = {};
    }
    for (auto& handle : *_animator) {
        if (Engine::ModelAnimator* animator = handle.Get()) {
            if (arg) {
                animator->SetFloat("Duration", duration);
                animator->SetBool("Default", true);
            } else {
                animator->SetSpeed(1);
                animator->SetBool("Default", true);
                animator->SetBool("Play", false);
            }
        }
    }
    if (arg) {
        // One frame at rest lets "Default" bring a running animation back before it replays.
        _playTask = StartCoroutine(PlayNextFrame());
    }
}

Engine::Task ModelIcon::PlayNextFrame() {
    co_await Engine::NextFrame();
    _playTask = {};
    if (!_animator) {
        co_return;
    }
    for (auto& handle : *_animator) {
        if (Engine::ModelAnimator* animator = handle.Get()) {
            animator->SetBool("Play", true);
        }
    }
}

void ModelIcon::OnDestroy() {
    // Every user asks for the texture right after making the icon; an icon that never did was
    // never shown and keeps its place in the row.
    if (!_currentTexture) {
        return;
    }
    if (Engine::ModelCamera* camera = modelCamera.Get()) {
        camera->SetTargetTexture(nullptr);
    }
    _currentTexture.reset();
    if (ModelIconPlacerService* placer = _placerService.Get()) {
        placer->RemoveIcon(this);
    }
}

}  // namespace Gigglewick
