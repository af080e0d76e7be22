#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "engine/audio/AudioDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render3d/IconFrameBatch.h"
#include "engine/tween/TweenDriver.h"
#include "platform/Device.h"
#include "platform/IPermissions.h"

namespace Platform {
class IBrowser;
class IHttpClient;
}  // namespace Platform
namespace Platform::Sim {
class SimAdsSdk;
class SimConsentSdk;
class SimHaptics;
class SimAudioManager;
class SimDevice;
class SimNetwork;
class SimFirebase;
class SimReview;
class SimSocial;
}  // namespace Platform::Sim
namespace Platform::System {
class DesktopNotifier;
}
namespace Platform {
class NotificationCenter;
class INativeToast;
}  // namespace Platform
namespace Platform {
class INetwork;
}
namespace Velvik::Core::Services::NativeVolume {
class OutputVolumeLink;
}

namespace Gigglewick::Shell {

/// The whole program around the engine: the platform (simulated or real device), the
/// runtime with its clock, the content roots and the first scene. Headless and windowed runs
/// share all of it; only the clock and the backends differ.
class Application {
public:
    explicit Application(Options options);
    ~Application();

    /// Content roots: --content folders, then the build's generated content, then the
    /// authored content (GW_CONTENT_DIRS overrides all of them).
    static void InitContentRoots(const Options& options);

    /// Creates the device and the runtime and loads the first scene. False when the app cannot
    /// start (a bad device profile, no scenes).
    bool Start();
    /// Quits as the app does on the device: OnApplicationQuit, then every object is destroyed
    /// (services save on the way out).
    void Stop();
    bool Restart();

    void StepFrame();
    /// Called with each new runtime before its first scene loads, and with null after the
    /// runtime shut down and before it goes (the screen attaches its UI renderer this way).
    void SetRuntimeHook(std::function<void(Engine::Runtime*)> hook) {
        _runtimeHook = std::move(hook);
    }
    Engine::Runtime& Runtime() { return *_runtime; }
    bool Running() const { return _runtime != nullptr; }
    const Options& GetOptions() const { return _options; }
    Engine::AudioDriver& Audio() { return *_audio; }
    /// The simulated device, or null in system mode.
    Platform::Sim::SimDevice* SimDevice() { return _sim; }

    /// The simulated ads and consent SDKs, or null in system mode.
    Platform::Sim::SimAdsSdk* SimAds() { return _ads.get(); }
    Platform::Sim::SimConsentSdk* SimConsent() { return _consent.get(); }

    /// Every log line of the process so far (none without `Options::keepLogLines`).
    const std::vector<Engine::LogEntry>& LogLines() const { return *_log; }
    /// Why Start refused to run (another instance holds the data folder, or a headless run
    /// cannot write it), or empty.
    const std::string& Refusal() const { return _refusal; }
    /// The index in LogLines of the first line written since the app last started.
    size_t LogStart() const { return _logStart; }

private:
    bool CreateDevice();
    void CreateSdks();
    /// Locks the data folder for this process and checks it can be written.
    bool ClaimDataFolder();
    void ShowStorageToast();
    void ConnectLanguage();

    Options _options;
    DataFolderLock _lock;
    std::string _refusal;
    bool _storageToastPending = false;
    std::unique_ptr<Platform::IDevice> _device;
    Platform::Sim::SimDevice* _sim = nullptr;
    std::unique_ptr<Platform::Sim::SimAudioManager> _audioManager;  // lives with the device
    std::unique_ptr<Platform::Sim::SimHaptics> _haptics;
    std::unique_ptr<Platform::INetwork> _network;  // lives with the device
    // The SDK stand-ins (docs/analytics.md); the desktop uses the same local ones.
    std::unique_ptr<Platform::Sim::SimFirebase> _firebase;
    std::unique_ptr<Platform::Sim::SimReview> _review;
    std::unique_ptr<Platform::Sim::SimSocial> _social;
    std::unique_ptr<Platform::INativeToast> _nativeToast;
    std::unique_ptr<Platform::System::DesktopNotifier> _desktopNotifier;
    std::unique_ptr<Platform::NotificationCenter> _notifications;
    std::unique_ptr<Platform::Sim::SimAdsSdk> _ads;
    std::unique_ptr<Platform::Sim::SimConsentSdk> _consent;
    std::unique_ptr<Platform::IBrowser> _browser;
    // The simulated web or libcurl, as the device; lives with the device.
    std::unique_ptr<Platform::IHttpClient> _http;
    std::unique_ptr<Platform::IPermissions> _permissions;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<Engine::TweenDriver> _tweens;
    std::unique_ptr<Engine::IconRenderPool> _iconPool;  // outlives restarts
    std::unique_ptr<Engine::IconFrameBatch> _icons;
    std::unique_ptr<Engine::AudioDriver> _audio;  // outlives restarts
    // The device's media volume on the engine's output (docs/sound-service.md).
    std::unique_ptr<Velvik::Core::Services::NativeVolume::OutputVolumeLink> _volumeLink;
    std::shared_ptr<std::vector<Engine::LogEntry>> _log;
    size_t _logStart = 0;
    std::optional<int> _sink;
    std::function<void(Engine::Runtime*)> _runtimeHook;
};

}  // namespace Gigglewick::Shell
