#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// Progress of the level manager.
struct LevelManagerAddressablesData {
    int32_t CurrentLevelCount = 0;  ///< levels completed
    int32_t LastLevelIndex = 0;     ///< index into the service's levels of the one created last
    /// Pending random order; its first entry is the current level once the authored order is
    /// exhausted.
    std::vector<int32_t> RandomLevels;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("CurrentLevelCount", CurrentLevelCount);
        v.Field("LastLevelIndex", LastLevelIndex);
        v.Field("RandomLevels", RandomLevels);
    }
    bool operator==(const LevelManagerAddressablesData&) const = default;
};

}  // namespace Velvik::Core::Services
