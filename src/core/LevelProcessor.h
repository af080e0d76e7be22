#pragma once

#include "engine/core/Component.h"

namespace Velvik::Core::Services {

/// The controller at the root of a level. Subclasses decide when a start or stop request is
/// honoured and call StartLevel / StopLevel, which tell the level's handlers.
class LevelProcessor : public Engine::Component {
    GW_COMPONENT(LevelProcessor, Engine::Component)
public:
    /// Argument records of start and stop requests; subclasses define their own.
    class StartData {
    public:
        virtual ~StartData() = default;

    protected:
        StartData() = default;
    };
    class StopData {
    public:
        virtual ~StopData() = default;

    protected:
        StopData() = default;
    };

    virtual void TryStartLevel(const StartData* data) = 0;
    virtual void TryStopLevel(const StopData* data) = 0;
    virtual float GetLevelProgress() = 0;

    bool IsLevelPlaying() const { return _isLevelPlaying; }

protected:
    /// When not playing: calls every ILevelStartHandler of the level (inactive ones too, in
    /// hierarchy order). The level counts as playing while they run.
    void StartLevel(const StartData* data);
    /// When playing: calls every ILevelEndHandler the same way.
    void StopLevel(const StopData* data);

private:
    bool _isLevelPlaying = false;
};

}  // namespace Velvik::Core::Services
