/*
 * Turns off the device's sleep timeout once, when the component starts.
 */
#include "core/Helper.h"

#include "platform/Device.h"

namespace Velvik::Core::Tools {

GW_REGISTER_COMPONENT(Helper)

void Helper::Start() {
    Platform::Services::Device().SetSleepTimeout(-1);  // never sleep
}

}  // namespace Velvik::Core::Tools
