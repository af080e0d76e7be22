/*
 * Exposes the mask's one setting to a field visitor, after the base fields.
 */
#include "engine/ui/Mask.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(Mask)

void Mask::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("showMaskGraphic", _showMaskGraphic);
}

}  // namespace Engine
