/*
 * Gives the field visitor each tuning value of the play control under its own name; a renamed
 * string would no longer match the authored key.
 */
#include "catalogue/SoundControllConfig.h"

namespace Gigglewick {

void SoundControllConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("pitchRandomSize", pitchRandomSize);
    v.Field("soundButtonScale", soundButtonScale);
    v.Field("equalizerSensitivity", equalizerSensitivity);
    v.Field("equalizerSpawnDelay", equalizerSpawnDelay);
    v.Field("equalizerLifetime", equalizerLifetime);
    v.Field("equalizerTargetSize", equalizerTargetSize);
    v.Field("equalizerColors", equalizerColors);
    v.Field("equalizerSprite", equalizerSprite);
}

}  // namespace Gigglewick
