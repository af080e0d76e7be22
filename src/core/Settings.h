#pragma once

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// User settings; a key missing from the stored file keeps these defaults.
struct Settings {
    bool Vibration = true;
    bool SoundGlobal = true;
    float SoundValue = 1.0f;
    float MusicValue = 1.0f;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("Vibration", Vibration);
        v.Field("SoundGlobal", SoundGlobal);
        v.Field("SoundValue", SoundValue);
        v.Field("MusicValue", MusicValue);
    }
    bool operator==(const Settings&) const = default;
};

}  // namespace Velvik::Core::Services
