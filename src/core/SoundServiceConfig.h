#pragma once

#include <vector>

#include "core/SoundPack.h"
#include "engine/core/ConfigAsset.h"

namespace Velvik::Core::Services {

/// Configuration asset of the sound service: its packs, searched in list order (the first pack
/// of a type is the one used).
class SoundServiceConfig : public Engine::ConfigAsset {
public:
    std::vector<SoundPack> soundPacks;

    void Reflect(Engine::FieldVisitor& v) override { v.Field("soundPacks", soundPacks); }
};

}  // namespace Velvik::Core::Services
