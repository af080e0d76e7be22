/*
 * Exposes the clip insets to a field visitor, after the base fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(RectMask2D)

void RectMask2D::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("padding", _padding);
}

}  // namespace Engine
