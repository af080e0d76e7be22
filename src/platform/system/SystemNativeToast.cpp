/*
 * Turns a toast request into one info line in the log.
 */
#include "platform/system/SystemNativeToast.h"

#include "engine/core/Log.h"

namespace Platform::System {

void SystemNativeToast::Show(const std::string& text) {
    Engine::Log::Info("Native toast (none on the desktop): " + text);
}

}  // namespace Platform::System
