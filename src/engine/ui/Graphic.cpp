/*
 * Supplies the shared parts of drawable UI components: rectangle, owning canvas, hit testing and
 * colour. Hit testing goes through GetRectTransform, which adds a RectTransform when the object's
 * transform is not one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(Graphic)

void Graphic::Awake() {
    GetRectTransform();
}

void Graphic::SetColor(Color color) {
    _color = color;
}

RectTransform& Graphic::GetRectTransform() const {
    if (auto* rt = UiAs<RectTransform>(&GetGameObject().GetTransform())) {
        return *rt;
    }
    return *GetGameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (GameObject* node = &GetGameObject(); node; node = node->Parent()) {
        // A disabled canvas does not end the search; the climb goes on to the next one above.
        auto* canvas = UiFind<Canvas>(*node);
        if (canvas && canvas->Enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    return GetRectTransform().ContainsScreenPoint(screenPoint);
}

Color Graphic::FinalColor(float groupAlpha) const {
    Color c = _color * _tint;
    // Alphas multiply: colour 0.8, tint 0.5 and group 0.5 give 0.2.
    c.a *= groupAlpha;
    return c;
}

void Graphic::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("color", _color);
    v.Field("raycastTarget", _raycastTarget);
}

}  // namespace Engine
