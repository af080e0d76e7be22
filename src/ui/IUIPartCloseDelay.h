#pragma once

namespace Velvik::Core::Services::UI {

/// A part of a screen, popup or toast that needs time after the close (its animation): the
/// object is destroyed after the largest delay of its active parts.
class IUIPartCloseDelay {
public:
    virtual ~IUIPartCloseDelay() = default;
    /// Seconds of game time.
    virtual float GetDelay() = 0;
};

}  // namespace Velvik::Core::Services::UI
