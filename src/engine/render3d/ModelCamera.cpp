/*
 * Turns a model instance, up to two light components and a target texture into a render job, which
 * is queued on the current frame batch or, without one, drawn at once.
 */
#include "engine/render3d/ModelCamera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render3d/IconFrameBatch.h"
#include "engine/render3d/IconRenderer.h"

namespace Engine {

GW_REGISTER_COMPONENT(ModelCamera)

void ModelCamera::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("model", model);
    v.Field("topLight", topLight);
    v.Field("bottomLight", bottomLight);
}

void ModelCamera::LateUpdate() {
    if (IconFrameBatch* batch = IconFrameBatch::Current()) {
        batch->Queue(*this);
    } else {
        Render();
    }
}

bool ModelCamera::Render() {
    IconRenderJob job;
    if (!PrepareJob(job)) {
        return false;
    }
    return IconRenderer::Render(*job.instance, *job.target, job.width, job.height);
}

bool ModelCamera::PrepareJob(IconRenderJob& job) {
    if (!_target || !model || !model->Instance()) {
        return false;
    }
    IconInstance& icon = *model->Instance();
    const Model& authored = icon.GetModel();
    // Scaling starts from the authored intensity, not the icon's current one, so repeated frames
    // don't compound: 0.6 authored with 0.5 here gives 0.3 every time. An unset light leaves the
    // icon's values alone.
    if (topLight) {
        icon.topLight.color = topLight->color;
        icon.topLight.intensity = authored.topLight.intensity * topLight->intensity;
    }
    if (bottomLight) {
        icon.bottomLight.color = bottomLight->color;
        icon.bottomLight.intensity = authored.bottomLight.intensity * bottomLight->intensity;
    }
    // The job holds raw pointers, so the animator's instance and the texture must outlive it.
    job.instance = &icon;
    job.target = _target.get();
    job.width = _target->width;
    job.height = _target->height;
    return true;
}

}  // namespace Engine
