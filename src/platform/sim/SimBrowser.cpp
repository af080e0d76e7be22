/*
 * Records each URL, logs it and reports success without opening a page.
 */
#include "platform/sim/SimBrowser.h"

#include "engine/core/Log.h"

namespace Platform::Sim {

bool SimBrowser::OpenUrl(const std::string& url) {
    _opened.push_back(url);
    Engine::Log::Info("Browser: open " + url);
    return true;
}

}  // namespace Platform::Sim
