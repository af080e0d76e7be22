/*
 * Registers the light component and shows its colour and intensity to field visitors.
 */
#include "engine/render3d/ModelLight.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(ModelLight)

void ModelLight::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("color", color);
    v.Field("intensity", intensity);
}

}  // namespace Engine
