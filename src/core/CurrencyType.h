#pragma once

namespace Velvik::Core::Services {

/// Kinds of in-app currency; stored as their integer values.
enum class CurrencyType { Coins = 1, Gems = 2 };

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
