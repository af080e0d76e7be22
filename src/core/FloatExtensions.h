#pragma once

#include <cmath>

namespace Velvik::Core::Tools {

class FloatExtensions {
public:
    /// True when the two values are at most `range` apart (inclusive).
    static bool SafeCompare(float comparable, float other, float range) {
        return std::fabs(comparable - other) <= range;
    }
};

}  // namespace Velvik::Core::Tools
