#pragma once

#include "platform/IBrowser.h"

namespace Platform::System {

/// The desktop's browser through `xdg-open`. The address goes to it as one argument, never
/// through a shell.
class SystemBrowser final : public IBrowser {
public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace Platform::System
