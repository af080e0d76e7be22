#pragma once

#include "platform/IPermissions.h"

namespace Platform::System {

/// A desktop asks nobody: the microphone is the user's own, so its permission is granted, and
/// so is a request for it. Other permissions are not known here and are refused.
class SystemPermissions final : public IPermissions {
public:
    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, std::function<void()> onGranted,
                               std::function<void()> onDenied) override;
};

}  // namespace Platform::System
