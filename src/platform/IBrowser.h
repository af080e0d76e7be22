#pragma once

#include <string>

namespace Platform {

/// The system browser.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    /// Opens a web address; false when no browser could be started.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace Platform
