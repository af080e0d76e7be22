#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace Gigglewick {

/// The colour properties of a play-field material. Held by value: a copy is a new material,
/// so changing one never changes the shared authored one.
struct RhythmMaterial {
    Engine::Color _BaseColor{1, 1, 1, 1};
    Engine::Color _EmissionColor{0, 0, 0, 1};

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("_BaseColor", _BaseColor);
        v.Field("_EmissionColor", _EmissionColor);
    }
    bool operator==(const RhythmMaterial&) const = default;
};

}  // namespace Gigglewick
