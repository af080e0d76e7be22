/*
 * Registers the screen as a component; its behaviour is the base screen's.
 */
#include "catalogue/VipMenuScreen.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(VipMenuScreen)

}  // namespace Gigglewick
