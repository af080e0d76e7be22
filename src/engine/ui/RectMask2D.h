#pragma once

#include "engine/core/Component.h"

namespace Engine {

/// Clips the children of its object to its rectangle (shrunk by `Padding`, left, bottom,
/// right, top in canvas units), for drawing and for the pointer. Needs no graphic.
class RectMask2D : public Component {
    GW_COMPONENT(RectMask2D, Component)
public:
    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
        template <class V>
        void Reflect(V& v) {
            v.Field("left", left);
            v.Field("bottom", bottom);
            v.Field("right", right);
            v.Field("top", top);
        }
    };
    Insets Padding() const { return _padding; }
    void SetPadding(Insets padding) { _padding = padding; }

    void Reflect(FieldVisitor& visitor) override;

private:
    Insets _padding;
};

}  // namespace Engine
