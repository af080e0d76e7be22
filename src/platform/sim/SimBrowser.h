#pragma once

#include <string>
#include <vector>

#include "platform/IBrowser.h"

namespace Platform::Sim {

/// The simulated phone's browser: it opens nothing and logs the request instead
/// ("Browser: open URL"), so scenarios and tests read it.
class SimBrowser final : public IBrowser {
public:
    bool OpenUrl(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

}  // namespace Platform::Sim
