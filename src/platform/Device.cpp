#include "platform/Device.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Platform {
namespace {
IDevice* g_device = nullptr;
}

IDevice& Services::Device() {
    if (!g_device) {
        Engine::Log::Error("No platform device installed");
        std::abort();
    }
    return *g_device;
}

bool Services::HasDevice() {
    return g_device != nullptr;
}
void Services::SetDevice(IDevice* device) {
    g_device = device;
}

}  // namespace Platform
