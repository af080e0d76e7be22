/*
 * Passes the shadow's colour, distance and alpha switch to a field visitor; UIRenderer reads them
 * when drawing.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(Shadow)

void Shadow::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("effectColor", _effectColor);
    v.Field("effectDistance", _effectDistance);
    v.Field("useGraphicAlpha", _useGraphicAlpha);
}

}  // namespace Engine
