/*
 * Pushes the authored frame rate and log settings into the engine once, at start. The log switch
 * is set before the device description is written, so that line already falls under the new
 * setting.
 */
#include "core/ProjectInitialization.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Device.h"

namespace Velvik::Core::Tools {

GW_REGISTER_COMPONENT(ProjectInitialization)

void ProjectInitialization::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("targetFrameRate", targetFrameRate);
    v.Field("logEnabled", logEnabled);
    v.Field("logSystemInfo", logSystemInfo);
}

void ProjectInitialization::Start() {
    Engine::Time::SetTargetFrameRate(targetFrameRate);
    Engine::Log::SetEnabled(logEnabled);
    if (logSystemInfo) {
        Engine::Log::Info(Platform::Services::Device().Description());
    }
}

}  // namespace Velvik::Core::Tools
