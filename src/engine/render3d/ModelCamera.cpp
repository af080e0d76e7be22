#include "engine/render3d/ModelCamera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render3d/IconRenderer.h"

namespace Engine {

GW_REGISTER_COMPONENT(ModelCamera)

void ModelCamera::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("model", model);
    v.Field("topLight", topLight);
    v.Field("bottomLight", bottomLight);
}

bool ModelCamera::Render() {
    if (!_target || !model || !model->Instance()) {
        return false;
    }
    IconInstance& icon = *model->Instance();
    const Model& authored = icon.GetModel();
    if (topLight) {
        icon.topLight.color = topLight->color;
        icon.topLight.intensity = authored.topLight.intensity * topLight->intensity;
    }
    if (bottomLight) {
        icon.bottomLight.color = bottomLight->color;
        icon.bottomLight.intensity = authored.bottomLight.intensity * bottomLight->intensity;
    }
    return IconRenderer::Render(icon, *_target, _target->width, _target->height);
}

}  // namespace Engine
