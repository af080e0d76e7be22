/*
 * Brings up the platform layer, then a runtime on top of it, and tears both down in the reverse
 * sense. Start creates the device on its first successful pass and then builds a fresh clock,
 * runtime, tween driver and icon batch each time; the device, SDK objects, audio driver and icon
 * pool are kept across Restart. Stop detaches the kept objects before the runtime goes. The
 * platform objects are owned here and published as raw pointers through global registries, so the
 * destructor withdraws those pointers before it lets the objects go. StepFrame needs a runtime, so
 * it may be called only between Start and Stop.
 */
#include "app/Application.h"

#include <malloc.h>

#include <fstream>
#include <mutex>

#include "ads/AdsStaticData.h"
#include "ads/TestAdmobController.h"
#include "app/SimVolumePanel.h"
#include "core/AtomicFile.h"
#include "core/DataService.h"
#include "core/OutputVolumeLink.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "localization/SystemLanguageProvider.h"
#include "platform/Device.h"
#include "platform/IBrowser.h"
#include "platform/NotificationCenter.h"
#include "platform/Sdks.h"
#include "platform/sim/SimAdsSdk.h"
#include "platform/sim/SimAudioManager.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimConsentSdk.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimFirebase.h"
#include "platform/sim/SimHaptics.h"
#include "platform/sim/SimNativeToast.h"
#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimReview.h"
#include "platform/sim/SimSocial.h"
#include "platform/sim/SimWeb.h"
#include "platform/system/CurlHttpClient.h"
#include "platform/system/DesktopNotifier.h"
#include "platform/system/SystemBrowser.h"
#include "platform/system/SystemDevice.h"
#include "platform/system/SystemNativeToast.h"
#include "platform/system/SystemNetwork.h"
#include "platform/system/SystemPermissions.h"
#include "ui/UIScreen.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick::Shell {
namespace fs = std::filesystem;

namespace {
constexpr const char* kBuildSettings = "scenes/BuildSettings.json";
constexpr const char* kDefaultDevice = "devices/Default.json";
}  // namespace

namespace {
// Pictures, text textures and decoded sounds come and go with screens. Fixed thresholds keep
// every block from 32 KiB up in its own mapping, handed back when freed; the allocator would
// otherwise raise the threshold after the first such free and leave later ones in the heap.
// Threads share two arenas: each arena keeps free pages of its own, and the icon helpers
// allocate little once their rasterisers have grown.
void TuneAllocator() {
    // mallopt changes the whole process, so a second Application must not repeat it.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        mallopt(M_ARENA_MAX, 2);
    });
}
}  // namespace

// The allocator is tuned before the constructor body does anything else, so that what follows is
// already allocated under the new thresholds. The data folder gets its default here because
// CreateDevice and the analytics condition read it from the options without checking for an empty
// path.
Application::Application(Options options)
    : _options(std::move(options)), _log(std::make_shared<std::vector<Engine::LogEntry>>()) {
    TuneAllocator();
    if (_options.keepLogLines) {
        // The sink shares ownership of the vector instead of capturing this, so a line that
        // arrives through the sink has somewhere to go whatever state the Application is in.
        auto log = _log;
        _sink = Engine::Log::AddSink([log](const Engine::LogEntry& e) { log->push_back(e); });
    }
    InitContentRoots(_options);
    if (_options.dataDir.empty()) {
        _options.dataDir = Platform::System::SystemDevice::DefaultDataPath();
    }
}

void Application::InitContentRoots(const Options& options) {
    // A copy, so the built-in roots are not added to the caller's options. The order matters: the
    // caller's folders come first and the authored content last.
    std::vector<fs::path> roots = options.contentDirs;
    roots.emplace_back(GW_CONTENT_BUILD_DIR);
    roots.emplace_back(GW_CONTENT_SOURCE_DIR);
    Engine::Content::InitRoots(roots);
}

// Stop comes first because the app's objects may still use the services while they shut down. The
// registries are then cleared while the objects they point to still exist; the remaining members
// die after this body, in reverse order of declaration.
Application::~Application() {
    Stop();
    Platform::Services::SetAudioManager(nullptr);
    Platform::Services::SetHaptics(nullptr);
    Platform::Services::SetNetwork(nullptr);
    Platform::Sdks::SetFirebase(nullptr);
    Platform::Sdks::SetReview(nullptr);
    Platform::Sdks::SetSocial(nullptr);
    Platform::Sdks::SetNativeToast(nullptr);
    Platform::Sdks::SetNotifications(nullptr);
    Platform::Sdks::SetAds(nullptr);
    Platform::Sdks::SetConsent(nullptr);
    Platform::Services::SetBrowser(nullptr);
    Platform::Services::SetPermissions(nullptr);
    Ads::TestAdmobController::SetDeviceKeyHandler(nullptr);
    Platform::Services::SetHttp(nullptr);
    _http.reset();
    // The link was built on the audio driver's system, so it must go before the driver.
    _volumeLink.reset();
    _audio.reset();
    // Removed near the end, so that lines logged by the teardown above are still recorded.
    if (_sink) {
        Engine::Log::RemoveSink(*_sink);
    }
}

// Builds the platform once, for either the real system or the simulated phone. The folder is
// claimed before anything else, since the devices work on it. The simulated branch checks the
// profile, the language and the network mode before it assigns _device, so a non-null _device
// tells Start that this method ran to its end. Both branches finish with ConnectLanguage and
// CreateSdks, which read _device and _sim.
bool Application::CreateDevice() {
    if (!ClaimDataFolder()) {
        return false;
    }
    if (_options.platform == "system") {
        auto device = std::make_unique<Platform::System::SystemDevice>(_options.dataDir);
        if (!_options.language.empty()) {
            device->SetLanguage(Platform::ParseSystemLanguage(_options.language));
        }
        _device = std::move(device);
        _sim = nullptr;
        Platform::Services::SetDevice(_device.get());
        Platform::Services::SetAudioManager(nullptr);  // no media stream: the app keeps its own
        _network = std::make_unique<Platform::System::SystemNetwork>();
        Platform::Services::SetNetwork(_network.get());
        // A desktop has no ads or consent SDK: the app runs without ads.
        _browser = std::make_unique<Platform::System::SystemBrowser>();
        Platform::Services::SetBrowser(_browser.get());
        _http = std::make_unique<Platform::System::CurlHttpClient>();
        Platform::Services::SetHttp(_http.get());
        _permissions = std::make_unique<Platform::System::SystemPermissions>();
        Platform::Services::SetPermissions(_permissions.get());
        ConnectLanguage();
        CreateSdks();
        return true;
    }
    auto sim = std::make_unique<Platform::Sim::SimDevice>(_options.dataDir);
    // Before the profile, so that its `volume` is checked like every other key.
    auto audioManager = std::make_unique<Platform::Sim::SimAudioManager>(*sim);
    auto network = std::make_unique<Platform::Sim::SimNetwork>(*sim);
    _firebase = std::make_unique<Platform::Sim::SimFirebase>(*sim, sim.get());
    _review = std::make_unique<Platform::Sim::SimReview>(sim.get());
    _social = std::make_unique<Platform::Sim::SimSocial>(sim.get());
    auto ads = std::make_unique<Platform::Sim::SimAdsSdk>(*sim);
    auto consent = std::make_unique<Platform::Sim::SimConsentSdk>(*sim);
    // The simulated web answers while the simulated network reaches anything.
    auto web = std::make_unique<Platform::Sim::SimWeb>(*sim, [net = network.get()] {
        return net->Reachability() != Platform::NetworkReachability::NotReachable;
    });
    auto permissions = std::make_unique<Platform::Sim::SimPermissions>(sim.get());
    std::string error;
    std::optional<std::string> text;
    std::string source;
    // The default profile is a content key resolved through the content roots, while a profile
    // named by the user is a plain file path. The source string is kept for the messages below.
    if (_options.deviceProfile.empty()) {
        source = kDefaultDevice;
        text = Engine::Content::ReadText(kDefaultDevice, &error);
    } else {
        source = _options.deviceProfile.string();
        text = Engine::RegularFile::Read(_options.deviceProfile, 1u << 20, error);
    }
    if (!text) {
        Engine::Log::Error("Device profile " + error);
        return false;
    }
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. The test
    // below checks for it first, so LoadProfile never sees such a value and error is filled only
    // by a profile that parsed.
    nlohmann::json profile = nlohmann::json::parse(*text, nullptr, false);
    if (profile.is_discarded() || !sim->LoadProfile(profile, error)) {
        Engine::Log::Error("Device profile " + source + ": " +
                           (profile.is_discarded() ? "not valid JSON" : error));
        return false;
    }
    // Applied after the profile, so the command line wins over a language set there.
    if (!_options.language.empty() && !sim->Apply("language", _options.language, error)) {
        Engine::Log::Error("--language: " + error);
        return false;
    }
    // The mode may be written flat, as "network.mode": "system", or nested, as "network": {"mode":
    // "system"}. A flat string wins when both are present. A value that is not a string is passed
    // over here, and without a usable one the mode stays simulated.
    std::string networkMode = "simulated";
    if (auto it = profile.find("network.mode"); it != profile.end() && it->is_string()) {
        networkMode = it->get<std::string>();
    } else if (auto nested = profile.find("network");
               nested != profile.end() && nested->is_object() && nested->contains("mode") &&
               (*nested)["mode"].is_string()) {
        networkMode = (*nested)["mode"].get<std::string>();
    }
    if (networkMode != "simulated" && networkMode != "system") {
        Engine::Log::Error("Device profile " + source +
                           ": network.mode takes simulated or system, not \"" + networkMode + "\"");
        return false;
    }
    // No later step of this method can refuse, so the members are filled from here on. The raw
    // pointer is taken before the move empties sim; the device itself stays at the same address,
    // so references that other objects hold to it remain good.
    _sim = sim.get();
    _device = std::move(sim);
    Platform::Services::SetDevice(_device.get());
    _audioManager = std::move(audioManager);
    _audioManager->SetPanelPresenter(
        [](int index, int max) { SimVolumePanel::Present(index, max); });
    Platform::Services::SetAudioManager(_audioManager.get());
    if (networkMode == "system") {
        // The simulated phone on the machine's real network: its keys no longer apply.
        _network = std::make_unique<Platform::System::SystemNetwork>();
        for (const char* key : {"network", "network.reach", "network.latency"}) {
            _sim->RegisterKey(key, [key](const std::string&, std::string& e) {
                e = std::string(key) + ": the device profile puts the network in system mode";
                return false;
            });
        }
    } else {
        _network = std::move(network);
    }
    Platform::Services::SetNetwork(_network.get());
    _http = std::move(web);
    Platform::Services::SetHttp(_http.get());
    // The simulated phone records the vibrations it is asked for (they show in the log).
    _haptics = std::make_unique<Platform::Sim::SimHaptics>();
    Platform::Services::SetHaptics(_haptics.get());
    _ads = std::move(ads);
    Platform::Sdks::SetAds(_ads.get());
    _consent = std::move(consent);
    Platform::Sdks::SetConsent(_consent.get());
    _browser = std::make_unique<Platform::Sim::SimBrowser>();
    Platform::Services::SetBrowser(_browser.get());
    _permissions = std::move(permissions);
    Platform::Services::SetPermissions(_permissions.get());
    // Lets the test controller change device keys through the same Apply that serves --language.
    // The lambda holds a raw device pointer, which is why the destructor removes the handler.
    Ads::TestAdmobController::SetDeviceKeyHandler(
        [device = _sim](const std::string& key, const std::string& value, std::string& error) {
            return device->Apply(key, value, error);
        });
    ConnectLanguage();
    CreateSdks();
    return true;
}

// Fills in what CreateDevice left empty and publishes the SDK objects. In simulated mode Firebase,
// review and social already exist, tied to the simulated device, and the null checks keep them; on
// the desktop they are made here with a null device pointer. _device must be set before the call,
// because the notification center takes a reference to it.
void Application::CreateSdks() {
    // The desktop has none of the phone's SDKs but notifications: the local stand-ins serve.
    if (!_firebase) {
        _firebase = std::make_unique<Platform::Sim::SimFirebase>(*_device, nullptr);
    }
    if (!_review) {
        _review = std::make_unique<Platform::Sim::SimReview>(nullptr);
    }
    if (!_social) {
        _social = std::make_unique<Platform::Sim::SimSocial>(nullptr);
    }
    Platform::NotificationCenter::Presenter present;
    if (_sim) {
        _nativeToast = std::make_unique<Platform::Sim::SimNativeToast>();
        // The simulated phone has nowhere to show a notification, so it is logged and reported as
        // shown.
        present = [](const Platform::NotificationChannel&, const Platform::Notification& n) {
            Engine::Log::Info("sdk: notification shown: " + n.Title + ": " + n.Text);
            return true;
        };
    } else {
        _nativeToast = std::make_unique<Platform::System::SystemNativeToast>();
        _desktopNotifier = std::make_unique<Platform::System::DesktopNotifier>();
        // The raw pointer is sound because _desktopNotifier is declared before _notifications and
        // so is destroyed after it.
        present = [notifier = _desktopNotifier.get()](const Platform::NotificationChannel& c,
                                                      const Platform::Notification& n) {
            return notifier->Show(c, n);
        };
    }
    _notifications = std::make_unique<Platform::NotificationCenter>(*_device, std::move(present));
    Platform::Sdks::SetFirebase(_firebase.get());
    Platform::Sdks::SetReview(_review.get());
    Platform::Sdks::SetSocial(_social.get());
    Platform::Sdks::SetNativeToast(_nativeToast.get());
    Platform::Sdks::SetNotifications(_notifications.get());
}

// Returns true when the app may go on, which includes a windowed run that cannot write and
// continues in memory. A lock already held is accepted at once, so a Start repeated after a bad
// device profile does not compete with its own lock.
bool Application::ClaimDataFolder() {
    if (_lock.Held() || _options.validateContent) {
        return true;  // validation builds scenes without touching any profile
    }
    std::string message;
    switch (_lock.Acquire(_options.dataDir, message)) {
        case DataFolderLock::Result::Locked:
            // Nobody else writes here now: what killed writers left is garbage.
            Velvik::Core::Tools::AtomicFile::RemoveStrayTemps(_options.dataDir);
            // Clears any problem left by an earlier attempt, since this state is global and not
            // part of the Application.
            Velvik::Core::Services::DataService::SetStorageProblem("");
            Platform::Services::SetDataFolderWritable(true);
            return true;
        case DataFolderLock::Result::Busy:
            Engine::Log::Error(message);
            _refusal = message;
            return false;
        case DataFolderLock::Result::Unwritable:
            Engine::Log::Error(message);
            // Without the in-memory option an unwritable folder is a refusal, as a busy one is. A
            // busy folder is refused even with that option, because another instance is using it.
            if (!_options.inMemoryWhenUnwritable) {
                _refusal = message;
                return false;
            }
            // The window goes on in memory and says so once the menu is up; this line and the
            // toast are all the user hears of it.
            Velvik::Core::Services::DataService::SetStorageProblem(message);
            Platform::Services::SetDataFolderWritable(false);
            _storageToastPending = true;
            return true;
    }
    return false;
}

// StepFrame calls this after each step while the flag is set. It returns with the flag untouched
// while there is no UI service, no open screen or only the loading screen, so the message waits
// for a screen that can carry it and is then shown once.
void Application::ShowStorageToast() {
    using namespace Velvik::Core::Services::UI;
    auto* ui = _runtime->FindComponent<UIService>();
    UIScreen* screen = ui ? ui->Screens().OpenedScreen() : nullptr;
    if (!screen || screen->ScreenType() == ProjectConstants::UIScreenType::Loading) {
        return;
    }
    _storageToastPending = false;
    ui->Toasts().ShowToast(ProjectConstants::UIToastType::Info,
                           "Progress cannot be saved: the data folder cannot be written");
}

// The provider keeps a raw pointer to the device, so this must run after _device is assigned. The
// language is read on each call and not stored here.
void Application::ConnectLanguage() {
    // The dictionary asks the device, so `device language RU` takes effect at its next load.
    DTools::SystemLanguageProvider::Set([device = _device.get()] {
        return std::string(Platform::SystemLanguageName(device->Language()));
    });
}

bool Application::Start() {
    // Taken before the device is created, so that device errors count as part of this start.
    _logStart = _log->size();
    if (!_device && !CreateDevice()) {
        return false;
    }
    // Seeding again on each start makes a restarted run draw the same random sequence as the
    // first.
    if (_options.seed) {
        Engine::Random::Shared().Seed(*_options.seed);
    }
    // Headless runs advance by a fixed step taken from fps, so their timing does not depend on the
    // machine's speed. Windowed runs follow real time.
    std::unique_ptr<Engine::Clock> clock;
    if (_options.headless) {
        clock = std::make_unique<Engine::FixedStepClock>(_options.fps);
    } else {
        clock = std::make_unique<Engine::SteadyClock>();
    }
    Engine::ConfigAsset::ClearCache();
    _runtime = std::make_unique<Engine::Runtime>(std::move(clock));
    _runtime->Assets().SetDeterministic(_options.headless);
    _tweens = std::make_unique<Engine::TweenDriver>(*_runtime);
    if (!_iconPool) {
        // Three helpers draw a menu's icons in about a quarter of the time; each more would hold
        // another set of sample buffers for little gain.
        _iconPool =
            std::make_unique<Engine::IconRenderPool>(Engine::IconRenderPool::DefaultWorkers(3));
    }
    _icons = std::make_unique<Engine::IconFrameBatch>(*_runtime, *_iconPool);
    if (_runtimeHook) {
        _runtimeHook(_runtime.get());
    }
    // The driver outlives the runtime: the first start builds it on the new runtime, and later
    // starts only attach it again.
    if (_audio) {
        _audio->AttachTo(*_runtime);
    } else {
        Engine::AudioDriverOptions audio;
        audio.headless = _options.headless;
        audio.fps = _options.fps;
        audio.recordAudio = _options.recordAudio;
        audio.micInput = _options.micInput;
        _audio = std::make_unique<Engine::AudioDriver>(*_runtime, audio);
    }
    if (!_volumeLink) {
        _volumeLink = std::make_unique<Velvik::Core::Services::NativeVolume::OutputVolumeLink>(
            _audio->System());
        // Only the simulated phone has an audio manager. The listener is set once, along with the
        // link, since both survive restarts.
        if (_audioManager) {
            _audioManager->SetOutputGainListener(
                [link = _volumeLink.get()](float gain) { link->SetDeviceGain(gain); });
        }
    }
    _volumeLink->AttachTo(*_runtime);
    // Always present here, because CreateDevice assigns _device only when nothing can stop it from
    // reaching CreateSdks.
    _notifications->AttachTo(*_runtime);

    std::string error;
    auto settings = Engine::Content::ReadText(kBuildSettings, &error);
    // A missing file becomes a JSON null and a malformed one a discarded value. Neither is an
    // object, so the single test below covers both along with a wrong shape or an empty list.
    nlohmann::json list = settings ? nlohmann::json::parse(*settings, nullptr, false) : nullptr;
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() ||
        list["scenes"].empty()) {
        Engine::Log::Error(std::string(kBuildSettings) + ": " +
                           (settings ? "expected {\"scenes\": [key, ...]}" : error));
        return false;
    }
    std::vector<std::string> scenes;
    for (const auto& s : list["scenes"]) {
        // An entry that is not a string becomes an empty key instead of being dropped, so the
        // scenes after it keep their build index.
        scenes.push_back(s.is_string() ? s.get<std::string>() : std::string());
    }
    // Appending keeps the listed scenes at their own indices: with three in the list, the extra
    // one gets index 3 and is loaded from there.
    if (!_options.firstScene.empty()) {
        // A scene outside the build list (the UI gallery) stands in for the first scene.
        scenes.push_back(_options.firstScene);
        _runtime->SetBuildList(scenes);
        return _runtime->LoadSceneImmediate(static_cast<int>(scenes.size()) - 1);
    }
    _runtime->SetBuildList(scenes);
    return _runtime->LoadSceneImmediate(0);
}

// Without a runtime this does nothing, so calling it twice, or from the destructor after an
// explicit stop, is harmless. Shutdown runs first, while all the services the app saves through
// are still in place. The tween driver and icon batch were built on the runtime and are destroyed
// before it, whereas audio, volume link and notifications live on and are only detached.
void Application::Stop() {
    if (_runtime) {
        _runtime->Shutdown();
        // The hook's owner is told while the runtime still exists, so it can release what it
        // attached.
        if (_runtimeHook) {
            _runtimeHook(nullptr);
        }
        if (_sim) {
            _sim->CarryOverElapsedTime();
        }
        // One check serves both SDKs, since CreateDevice sets them together in simulated mode and
        // leaves both null in system mode.
        if (_ads) {
            _ads->OnAppRestart();
            _consent->OnAppRestart();
        }
        // The next start is a new process to the app: the switch that turned ads off is gone.
        Ads::AdsStaticData::ResetForTests();
        _tweens.reset();
        _icons.reset();
        _audio->Detach();
        _volumeLink->Detach();
        _notifications->Detach();
        _runtime.reset();
    }
}

// The device and the folder lock are kept, so Start goes straight to building a new runtime.
bool Application::Restart() {
    Stop();
    return Start();
}

void Application::StepFrame() {
    _runtime->Step();
    // Checked after the step, so the toast is decided on the screen this frame ended with.
    if (_storageToastPending) {
        ShowStorageToast();
    }
}

}  // namespace Gigglewick::Shell
