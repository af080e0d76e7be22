#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Device.h"

namespace Platform::Sim {

/// The simulated phone. Its state comes from a device profile (JSON) and can be changed while
/// the app runs (`device KEY VALUE` in scenarios, the developer panel). Subsystems with
/// simulated services add their own keys with RegisterKey and read the profile through State.
/// Its clock follows the engine's real time from a start instant, plus a travel offset, so a
/// headless run sees the same dates every time.
class SimDevice final : public IDevice {
public:
    using KeyHandler = std::function<bool(const std::string& value, std::string& error)>;

    explicit SimDevice(std::filesystem::path dataDir);

    /// Merges a profile over the current state; false with `error` when it cannot be read.
    bool LoadProfile(const nlohmann::json& profile, std::string& error);
    bool Apply(const std::string& key, const std::string& value, std::string& error);
    void RegisterKey(const std::string& key, KeyHandler handler);
    const nlohmann::json& State() const { return _state; }

    std::chrono::system_clock::time_point Now() const override;
    SystemLanguage Language() const override { return _language; }
    void SetLanguage(SystemLanguage language) { _language = language; }
    std::string Description() const override;
    std::filesystem::path PersistentDataPath() const override { return _dataDir; }
    void SetSleepTimeout(int seconds) override { _sleepTimeout = seconds; }
    int SleepTimeout() const override { return _sleepTimeout; }

    /// The engine's clock restarts with the app; the device's must not, so a restart folds the
    /// time run so far into the start instant.
    void CarryOverElapsedTime();

    /// "+12h", "-30m", "+1d6h", "90s": the sum of signed amounts of d, h, m and s.
    static bool ParseDuration(const std::string& text, std::chrono::seconds& out);

private:
    bool ApplyClock(const std::string& value, std::string& error);

    std::filesystem::path _dataDir;
    nlohmann::json _state = nlohmann::json::object();
    std::map<std::string, KeyHandler> _keys;
    std::chrono::system_clock::time_point _start;
    std::chrono::seconds _offset{0};
    SystemLanguage _language = SystemLanguage::English;
    int _sleepTimeout = 30;
};

}  // namespace Platform::Sim
