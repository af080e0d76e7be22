/*
 * Builds the process-wide generator on first use, with the default seed.
 */
#include "engine/core/Random.h"

namespace Engine {
Random& Random::Shared() {
    static Random shared;
    return shared;
}
}  // namespace Engine
