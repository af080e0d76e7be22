#pragma once

#include "engine/core/Component.h"

namespace Velvik::Core::Tools {

/// Applies the main scene's engine settings when it starts: target frame rate, log on or off,
/// and one log line describing the device.
class ProjectInitialization : public Engine::Component {
    GW_COMPONENT(ProjectInitialization, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    int targetFrameRate = 60;
    bool logEnabled = true;
    bool logSystemInfo = false;
};

}  // namespace Velvik::Core::Tools
