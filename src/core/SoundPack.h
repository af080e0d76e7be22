#pragma once

#include <vector>

#include "core/SoundOption.h"
#include "core/SoundType.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// The sounds one kind of effect picks from.
struct SoundPack {
    ProjectConstants::SoundType soundType = ProjectConstants::SoundType::MatchGamePositive;
    std::vector<SoundOption> sounds;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("soundType", soundType);
        v.Field("sounds", sounds);
    }
};

}  // namespace Velvik::Core::Services
