#pragma once

#include "platform/NativeToast.h"

namespace Platform::System {

/// A desktop has no phone toast: the text only goes to the log.
class SystemNativeToast final : public INativeToast {
public:
    void Show(const std::string& text) override;
};

}  // namespace Platform::System
