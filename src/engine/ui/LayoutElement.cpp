/*
 * Exposes the layout overrides to a field visitor by name, after the base component's own fields.
 * The visitor works on the members directly, so no setter runs.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

GW_REGISTER_COMPONENT(LayoutElement)

void LayoutElement::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("ignoreLayout", _ignoreLayout);
    v.Field("minWidth", _minWidth);
    v.Field("minHeight", _minHeight);
    v.Field("preferredWidth", _preferredWidth);
    v.Field("preferredHeight", _preferredHeight);
    v.Field("flexibleWidth", _flexibleWidth);
    v.Field("flexibleHeight", _flexibleHeight);
    v.Field("layoutPriority", _layoutPriority);
}

}  // namespace Engine
