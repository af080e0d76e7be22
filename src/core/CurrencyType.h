#pragma once

namespace Velvik::Core::Services {

/// Kinds of in-app currency; stored as their integer values.
enum class CurrencyType { Coins = 1, Gems = 2 };

/// Stored values outside the enumeration are refused on reading.
constexpr bool IsDefined(CurrencyType type) {
    return type == CurrencyType::Coins || type == CurrencyType::Gems;
}

inline const char* CurrencyTypeName(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coins:
            return "Coins";
        case CurrencyType::Gems:
            return "Gems";
    }
    return "";
}

}  // namespace Velvik::Core::Services
