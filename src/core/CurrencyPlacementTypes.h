#pragma once

#include "core/CurrencyPlacementType.h"

namespace Velvik::Core::Services {

/// A set of placements: the same names and values as CurrencyPlacementType, one bit each.
enum class CurrencyPlacementTypes { None = 0, Global = 1, Level = 2 };

constexpr bool IsDefined(CurrencyPlacementTypes set) {
    return (static_cast<int>(set) & ~3) == 0;
}

constexpr CurrencyPlacementTypes operator|(CurrencyPlacementTypes a, CurrencyPlacementTypes b) {
    return static_cast<CurrencyPlacementTypes>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool Contains(CurrencyPlacementTypes set, CurrencyPlacementType placement) {
    return (static_cast<int>(set) & static_cast<int>(placement)) != 0;
}

}  // namespace Velvik::Core::Services
