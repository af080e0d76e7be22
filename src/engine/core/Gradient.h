#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace Engine {

/// A colour gradient: maps 0..1 to a colour by linear blending between keys.
struct GradientKey {
    float time = 0;
    Color color;
    void Reflect(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("color", color);
    }
};

struct Gradient {
    std::vector<GradientKey> keys;  ///< sorted by time
    Color Evaluate(float t) const;
    void Reflect(FieldVisitor& v) { v.Field("keys", keys); }
};

}  // namespace Engine
