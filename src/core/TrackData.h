#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// One rhythm track's state, indexed by the track's id.
struct TrackData {
    bool Unlocked = false;
    int32_t Record = 0;
    int32_t Score = 0;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("Unlocked", Unlocked);
        v.Field("Record", Record);
        v.Field("Score", Score);
    }
    bool operator==(const TrackData&) const = default;
};

}  // namespace Velvik::Core::Services
