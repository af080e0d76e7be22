#pragma once

#include "core/LevelProcessor.h"

namespace Velvik::Core::Services {

/// A component inside a level that wants to know when the level ends.
class ILevelEndHandler {
public:
    virtual ~ILevelEndHandler() = default;
    virtual void OnLevelEnded(const LevelProcessor::StopData* data) = 0;
};

}  // namespace Velvik::Core::Services
