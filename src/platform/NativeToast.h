#pragma once

#include <string>

namespace Platform {

/// The phone's own short toast. The simulated phone draws it at the bottom of the window; the
/// desktop has none and only logs the text.
class INativeToast {
public:
    virtual ~INativeToast() = default;
    /// A short toast with this text (main thread).
    virtual void Show(const std::string& text) = 0;
};

}  // namespace Platform
