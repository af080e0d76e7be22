#pragma once

#include "engine/core/ConfigAsset.h"
#include "engine/core/Gradient.h"

namespace Gigglewick {

/// Tuning of the sound screen's play control. Every value is authored; see content/README.md.
class SoundControllConfig : public Engine::ConfigAsset {
public:
    float pitchRandomSize = 0;         ///< half-width of the random pitch offset per repetition
    float soundButtonScale = 1;        ///< scale of the control while a sound plays
    float equalizerSensitivity = 0;    ///< per second: how fast the rings follow the waveform
    float equalizerSpawnDelay = 0;     ///< seconds between two new rings
    float equalizerLifetime = 0;       ///< seconds a ring takes to reach its full size
    float equalizerTargetSize = 0;     ///< UI units: the full width and height of a ring
    Engine::Gradient equalizerColors;  ///< a ring's colour over its life
    Engine::AssetKey equalizerSprite;

    void Reflect(Engine::FieldVisitor& v) override;
};

}  // namespace Gigglewick
