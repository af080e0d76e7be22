#pragma once

#include <functional>

namespace Platform::Sim {

/// Runs `step` on the main thread after `realSeconds` (at least one frame later), as the
/// runtime's own task: a simulated SDK never answers inside the call that asked. Dropped when
/// no runtime runs or the runtime shuts down first.
void Later(double realSeconds, std::function<void()> step);

}  // namespace Platform::Sim
