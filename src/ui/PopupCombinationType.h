#pragma once

namespace Velvik::Core::Services::UI {

/// What happens to the popup below when a new one opens over it: it closes, stays visible
/// beneath the new one, or is hidden until the new one closes.
enum class PopupCombinationType {
    Close = 0,
    Overlay = 1,
    Hide = 2,
};

}  // namespace Velvik::Core::Services::UI
