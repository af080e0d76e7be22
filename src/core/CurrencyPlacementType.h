#pragma once

namespace Velvik::Core::Services {

/// Where an amount of currency lives: the global purse or the per-level one.
enum class CurrencyPlacementType { Global = 1, Level = 2 };

constexpr bool IsDefined(CurrencyPlacementType type) {
    return type == CurrencyPlacementType::Global || type == CurrencyPlacementType::Level;
}

inline const char* CurrencyPlacementTypeName(CurrencyPlacementType type) {
    switch (type) {
        case CurrencyPlacementType::Global:
            return "Global";
        case CurrencyPlacementType::Level:
            return "Level";
    }
    return "";
}

}  // namespace Velvik::Core::Services
