#pragma once

#include "ui/UIScreen.h"

namespace Gigglewick {

/// A screen whose content is all authored; it adds nothing to the base screen.
class VipMenuScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(VipMenuScreen, Velvik::Core::Services::UI::UIScreen)
};

}  // namespace Gigglewick
