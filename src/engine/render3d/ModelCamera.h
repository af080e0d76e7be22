#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/render3d/ModelLight.h"
#include "engine/render3d/RgbaTexture.h"

namespace Engine {

/// Draws one model with two lights into its target texture, late in every frame while the camera
/// is active and has a target (through the runtime's `IconFrameBatch` when there is one). The view
/// is the one the model authored. A frame whose pose, lights and size did not change keeps the last
/// picture (see `IconRenderer`). Whoever shows the texture hands it to a `RawImage` with
/// `SetPixels(..., AlphaMode::Premultiplied, texture->contentHash)`, which uploads only when the
/// picture changed.
class ModelCamera : public Component {
    GW_COMPONENT(ModelCamera, Component)
public:
    void SetTargetTexture(std::shared_ptr<RgbaTexture> texture) { _target = std::move(texture); }
    const std::shared_ptr<RgbaTexture>& TargetTexture() const { return _target; }

    /// Draws now; false when there is nothing to draw or the picture was unchanged.
    bool Render();
    /// Takes the lights into the model and describes the picture to draw; false when there is
    /// nothing to draw.
    bool PrepareJob(IconRenderJob& job);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;

private:
    Handle<ModelAnimator> model;
    Handle<ModelLight> topLight;
    Handle<ModelLight> bottomLight;
    std::shared_ptr<RgbaTexture> _target;
};

}  // namespace Engine
