#pragma once

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// Player record; it has no fields yet and is stored as an empty object.
struct PlayerData {
    void Reflect(Engine::FieldVisitor&) {}
    bool operator==(const PlayerData&) const = default;
};

}  // namespace Velvik::Core::Services
