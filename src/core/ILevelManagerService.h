#pragma once

#include "core/LevelProcessor.h"

namespace Velvik::Core::Services {

/// Chooses, creates and relays start and stop requests to the current level.
class ILevelManagerService {
public:
    virtual ~ILevelManagerService() = default;

    virtual bool IsInstantiatingLevel() = 0;
    /// Levels completed so far.
    virtual int GetCurrentLevelCount() = 0;
    /// The authored order first, then the pending random order (built and saved when empty).
    virtual int GetCurrentLevelIndex() = 0;
    /// Creates the current level under the holder; returns at once, the level arrives later.
    virtual void SpawnCurrentLevel() = 0;
    virtual void IncrementLevelId() = 0;
    virtual float GetCurrentLevelProgress() = 0;
    virtual void TryStartCurrentLevel(const LevelProcessor::StartData* data) = 0;
    virtual void TryStopCurrentLevel(const LevelProcessor::StopData* data) = 0;
};

}  // namespace Velvik::Core::Services
