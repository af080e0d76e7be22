#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// One sound of a pack: the clip's asset key and the volume it plays at.
struct SoundOption {
    Engine::AssetKey clip;
    float volume = 1.0f;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("clip", clip);
        v.Field("volume", volume);
    }
};

}  // namespace Velvik::Core::Services
