#pragma once

#include "core/GameData.h"
#include "engine/core/ConfigAsset.h"

namespace Velvik::Core::Services {

/// Configuration asset: the authored first-run record.
class DefaultProfile : public Engine::ConfigAsset {
public:
    GameData profileData;

    void Reflect(Engine::FieldVisitor& v) override { v.Field("profileData", profileData); }
};

}  // namespace Velvik::Core::Services
