#pragma once

#include "core/LevelProcessor.h"

namespace Velvik::Core::Services {

/// A component inside a level that wants to know when the level starts.
class ILevelStartHandler {
public:
    virtual ~ILevelStartHandler() = default;
    virtual void OnLevelStarted(const LevelProcessor::StartData* data) = 0;
};

}  // namespace Velvik::Core::Services
