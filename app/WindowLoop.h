#pragma once

#include "app/CommandLine.h"

namespace Gigglewick::Shell {

class Display;

/// The desktop run: the app on the real clock in a window, one frame per display refresh
/// (vsync, and a cap at the target frame rate where the display does not pace us), until the
/// window is closed or the app asks to quit; then the app stops as a quit does (saving).
/// F12 saves a screenshot into the screenshot folder.
class WindowLoop {
public:
    /// Returns the process exit code.
    static int Run(const Options& options, Display& display);
};

}  // namespace Gigglewick::Shell
