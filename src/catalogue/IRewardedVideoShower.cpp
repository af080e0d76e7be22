/*
 * Keeps one plain, non-owning pointer to the registered shower, null until SetInstance is given
 * one.
 */
#include "catalogue/IRewardedVideoShower.h"

namespace Gigglewick {

namespace {
IRewardedVideoShower* g_instance = nullptr;
}

IRewardedVideoShower* IRewardedVideoShower::Instance() {
    return g_instance;
}

void IRewardedVideoShower::SetInstance(IRewardedVideoShower* instance) {
    g_instance = instance;
}

}  // namespace Gigglewick
