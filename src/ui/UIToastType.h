#pragma once

#include <cstdint>

namespace ProjectConstants {

/// The app's toast kinds (flag values); the app shows only `Info`.
enum class UIToastType : int32_t {
    Info = 1,
};

}  // namespace ProjectConstants
