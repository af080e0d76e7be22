#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// A directional light of a model camera. Its colour replaces the colour the model authored for
/// that light; `intensity` scales the authored intensity.
class ModelLight : public Component {
    GW_COMPONENT(ModelLight, Component)
public:
    Color color = Color::White();
    float intensity = 1;

    void Reflect(FieldVisitor& visitor) override;
};

}  // namespace Engine
