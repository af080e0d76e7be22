#pragma once

#include <cstdint>

namespace ProjectConstants {

/// The app's popups (flag values).
enum class UIPopupType : int32_t {
    FailConection = 1,
    Daily = 2,
    PremiumSoundsOffer = 4,
};

}  // namespace ProjectConstants
