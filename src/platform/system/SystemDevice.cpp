/*
 * Answers questions about the machine from the environment and uname. Nothing is cached: apart
 * from a language set by SetLanguage, the values are read again at each call.
 */
#include "platform/system/SystemDevice.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace Platform::System {

SystemLanguage SystemDevice::Language() const {
    if (_language) {
        return *_language;
    }
    // The first variable that is set and not empty wins: with LC_ALL empty and LANG=de_DE.UTF-8,
    // LANG decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return ParseSystemLanguage(value);
        }
    }
    return SystemLanguage::English;
}

std::string SystemDevice::Description() const {
    utsname info{};
    if (uname(&info) != 0) {
        return "Linux desktop";
    }
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

std::filesystem::path SystemDevice::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "gigglewick";
    }
    // Without a usable HOME the path becomes relative to the working directory.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/gigglewick";
}

}  // namespace Platform::System
