#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/SystemLanguage.h"

namespace Platform {

class IAudioManager;
class IBrowser;
class IHaptics;
class INetwork;
class IHttpClient;
class IPermissions;

/// The phone as the app sees it: its clock, language, description, data folder and screen
/// settings. One implementation is the simulated device (the default), the other the real
/// desktop system.
class IDevice {
public:
    virtual ~IDevice() = default;

    /// Wall-clock time of the device (the simulated one may be moved forward or back).
    virtual std::chrono::system_clock::time_point Now() const = 0;
    virtual SystemLanguage Language() const = 0;
    /// The platform's text description of the device and system.
    virtual std::string Description() const = 0;
    virtual std::filesystem::path PersistentDataPath() const = 0;
    /// Seconds before the screen sleeps; -1 never sleeps.
    virtual void SetSleepTimeout(int seconds) = 0;
    virtual int SleepTimeout() const = 0;
};

/// Access to the platform implementations installed by the app at start-up.
class Services {
public:
    static IDevice& Device();
    static bool HasDevice();
    static void SetDevice(IDevice* device);
    /// The vibration motor; without one installed, presets are dropped quietly.
    static IHaptics& Haptics();
    static bool HasHaptics();
    static void SetHaptics(IHaptics* haptics);
    /// The phone's audio manager (stream volumes), or null when the platform has none, as a
    /// desktop in system mode.
    static IAudioManager* AudioManager();
    static void SetAudioManager(IAudioManager* audioManager);
    /// Reachability and ping; without one installed the device is not reachable.
    static INetwork& Network();
    static bool HasNetwork();
    static void SetNetwork(INetwork* network);
    /// The system browser, or null when none is installed.
    static IBrowser* Browser();
    static void SetBrowser(IBrowser* browser);
    /// The HTTP client, or null when none is installed (requests then fail at once).
    static IHttpClient* Http();
    static void SetHttp(IHttpClient* http);
    /// Runtime permissions, or null when none is installed (nothing is then granted).
    static IPermissions* Permissions();
    static void SetPermissions(IPermissions* permissions);
    /// False once the app found at start that its data folder cannot be written. The user has
    /// been told then, once, so whatever the app keeps there (notifications, analytics, the
    /// phone's settings) stays in memory and adds nothing more to the log.
    static bool DataFolderWritable();
    static void SetDataFolderWritable(bool writable);
};

}  // namespace Platform
