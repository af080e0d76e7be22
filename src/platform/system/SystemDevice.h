#pragma once

#include <optional>

#include "platform/Device.h"

namespace Platform::System {

/// The real desktop: wall clock, the language of LC_ALL / LC_MESSAGES / LANG (unless the
/// command line chose one), uname.
class SystemDevice final : public IDevice {
public:
    explicit SystemDevice(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    SystemLanguage Language() const override;
    /// Overrides the locale's language, as `--language` does.
    void SetLanguage(SystemLanguage language) { _language = language; }
    std::string Description() const override;
    std::filesystem::path PersistentDataPath() const override { return _dataDir; }
    void SetSleepTimeout(int seconds) override { _sleepTimeout = seconds; }
    int SleepTimeout() const override { return _sleepTimeout; }

    /// The XDG data folder of the app: $XDG_DATA_HOME/gigglewick or ~/.local/share/gigglewick.
    static std::filesystem::path DefaultDataPath();

private:
    std::filesystem::path _dataDir;
    std::optional<SystemLanguage> _language;
    int _sleepTimeout = -1;
};

}  // namespace Platform::System
