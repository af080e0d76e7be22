#pragma once

#include <functional>
#include <string>

namespace Platform {

/// The phone's runtime permissions, named as the phone names them.
class IPermissions {
public:
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";

    virtual ~IPermissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    /// Asks the user; exactly one of the callbacks runs, on the main thread in a later frame.
    virtual void RequestUserPermission(const std::string& permission,
                                       std::function<void()> onGranted,
                                       std::function<void()> onDenied) = 0;
};

}  // namespace Platform
