/*
 * Brings advertising up in stages, then passes show requests to one object per ad format.
 * Initialise arranges consent, subscribes to the connection monitor and asks for a check; an
 * online result starts PreInitialization, which reads the identifiers, waits for the app's
 * go-ahead, starts the SDK and calls CreateFormats. The formats reach back through small lambdas
 * to state shared here: whether ads are enabled, when one was last shown, and the press lock. An
 * offline result clears _initialProcess, so a reconnection or a manual call can try again.
 */
#include "ads/AdmobController.h"

#include <limits>

#include "ads/AdmobAppOpenAds.h"
#include "ads/AdmobBannerController.h"
#include "ads/AdmobInterstitialController.h"
#include "ads/AdmobRewardedAds.h"
#include "ads/AdmobRewardedInterstitialAds.h"
#include "ads/AdsGlobalConfig.h"
#include "ads/AdsStaticData.h"
#include "ads/AppOpenAdsConfig.h"
#include "ads/BannerConfig.h"
#include "ads/RewardedAdsConfig.h"
#include "ads/RewardedInterstitialAdsConfig.h"
#include "ads/TestDevices.h"
#include "ads/UMPController.h"
#include "connectivity/InternetConnectionMonitor.h"
#include "core/DebugLogger.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads {

using InternetConnectionMonitoring::ConnectionState;
using InternetConnectionMonitoring::InternetConnectionMonitor;

namespace {
// Set by the first controller to wake and cleared only by that same one, so Instance() is null
// before its Awake and after its OnDestroy.
AdmobController* g_instance = nullptr;
const Engine::Color kGreen{0, 1, 0, 1};
}  // namespace

GW_REGISTER_COMPONENT(AdmobController)

AdmobController::AdmobController() : _lastShowingTime(-std::numeric_limits<double>::infinity()) {}

// Defined here because the header only forward-declares the format classes, and unique_ptr needs
// the complete types to delete them.
AdmobController::~AdmobController() = default;

AdmobController* AdmobController::Instance() {
    return g_instance;
}

void AdmobController::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("globalConfig", globalConfig);
    v.Field("rewardedAdsConfig", rewardedAdsConfig);
    v.Field("rewardedInterstitialAdsConfig", rewardedInterstitialAdsConfig);
    v.Field("appOpenAdsConfig", appOpenAdsConfig);
    v.Field("bannerConfig", bannerConfig);
}

void AdmobController::SetGlobalConfig(std::shared_ptr<Configs::AdsGlobalConfig> config) {
    globalConfig.asset = std::move(config);
}

void AdmobController::Awake() {
    if (g_instance && g_instance != this) {
        // The flag keeps Start and Initialise inert should either still be called on this object
        // after Destroy.
        _duplicate = true;
        Engine::Destroy(&GetGameObject());
        return;
    }
    g_instance = this;
    // Registered on waking, before any ad can load, so callers going through the interface get an
    // onFailed answer early on instead of finding no instance.
    Gigglewick::IRewardedVideoShower::SetInstance(this);
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void AdmobController::Start() {
    if (!_duplicate && globalConfig && globalConfig->InitializeOnStart()) {
        Initialise();
    }
}

void AdmobController::OnDestroy() {
    // A duplicate never became the instance, so its destruction leaves the live controller's
    // registrations alone.
    if (g_instance == this) {
        g_instance = nullptr;
        // Another shower may have been installed since Awake; only our own registration is
        // withdrawn.
        if (Gigglewick::IRewardedVideoShower::Instance() == this) {
            Gigglewick::IRewardedVideoShower::SetInstance(nullptr);
        }
        AdsStaticData::RemoveDisableAdsListener(this);
    }
}

void AdmobController::ManualInitialization() {
    Initialise();
}

void AdmobController::OnInternetConnected() {
    // Retries a start that found no connection. Once initialised there is nothing to do here, as
    // the format objects hold their own subscriptions and reload themselves.
    if (!_initialized) {
        Initialise();
    }
}

void AdmobController::Initialise() {
    // _initialProcess stays set from here until PreInitialization ends or the attempt is given up,
    // so overlapping calls from Start, a reconnection and ManualInitialization collapse into one.
    if (_duplicate || _initialProcess) {
        return;
    }
    _initialProcess = true;

    if (!UMPController::Instance()) {
        Engine::GameObject* object = Engine::GameObject::Create("UMPController");
        if (auto* ump = object->AddComponent<UMPController>()) {
            ump->InitializeInAds();
        }
    }

    InternetConnectionMonitor* monitor = InternetConnectionMonitor::Instance();
    if (!monitor) {
        Engine::Log::Error("AdmobController: no connection monitor; ads cannot start", this);
        _initialProcess = false;
        return;
    }
    _internetConnectionMonitor = monitor;
    _internetConnectionNotifier = monitor;
    // Subscribed before the check is asked for, so that after an offline answer the next
    // reconnection reaches OnInternetConnected and starts a new attempt.
    monitor->Subscribe(this);

    // Gives the layout a provisional height, the configured default or 50, before a banner exists
    // to report its own.
    if (OnSetAdBannerHeight.HasSubscribers()) {
        OnSetAdBannerHeight.Raise(bannerConfig ? bannerConfig->DefaultBannerDpi() : 50.0f);
    }

    // The check answers through a callback that may run after this object is destroyed; the handle
    // then yields null and the answer is dropped.
    Engine::Handle<AdmobController> self(this);
    monitor->ForceConnectionCheck([self](ConnectionState state) {
        AdmobController* controller = self.Get();
        if (!controller) {
            return;
        }
        if (state != ConnectionState::Connected || controller->_initialized) {
            // Lowering the flag is what allows another attempt. On the online path it stays up,
            // and PreInitialization lowers it at its end.
            controller->_initialProcess = false;
            return;
        }
        if (!controller->_preInitializationStarted) {
            controller->_preInitializationStarted = true;
            controller->_preInitialization =
                controller->StartCoroutine(controller->PreInitialization());
        }
    });
}

Engine::Task AdmobController::PreInitialization() {
    Utilities::DebugLogger::Log("PREINIT", kGreen);
    co_await Engine::EndOfFrame();

    if (globalConfig) {
        const auto& ids = globalConfig->AndroidIds();
        _bannerId = ids.BannerId();
        _interId = ids.InterId();
        _startId = ids.StartId();
        _rewardId = ids.RewardId();
        _rewardInterId = ids.RewardInterId();
        _openId = ids.OpenId();
    } else {
        Engine::Log::Error("AdmobController: no globalConfig; no ad-unit identifiers", this);
    }

    // Set before the event is raised, so a handler that asks IsWaitInitialized sees true. A
    // handler may also install the predicate at this point, before the loop first looks for it.
    _isWaitInitialized = true;
    OnWaitInitialized.Raise();
    // The predicate is polled once a frame until it returns true. With none installed the loop
    // goes on yielding, so SetFuncContinueLoad has to be called at some point for ads to start.
    while (_isWaitInitialized) {
        if (_isCanContinueLoadFunc) {
            _isWaitInitialized = !_isCanContinueLoadFunc();
        }
        co_await Engine::EndOfFrame();
    }

    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    if (sdk) {
        sdk->Initialize([] {});
        sdk->InitializeMediation();
        // Has to come before CreateFormats, whose objects request ads as they are constructed;
        // otherwise those first requests would go out without the test-device list.
        sdk->SetRequestConfiguration(TestDevices::GetTestDevices());
    } else {
        Engine::Log::Error("AdmobController: this platform has no ads SDK; no ad will load", this);
    }

    CreateFormats();

    // Must follow CreateFormats: before it these pointers are null. From here on a reconnection
    // reaches the formats directly.
    if (auto* notifier = _internetConnectionNotifier.Get()) {
        notifier->Subscribe(_interstitialController.get());
        notifier->Subscribe(_admobRewardedAds.get());
        notifier->Subscribe(_admobRewardedInterstitialAds.get());
        notifier->Subscribe(_admobAppOpenAds.get());
        notifier->Subscribe(_bannerController.get());
    }
    AdsStaticData::AddDisableAdsListener(this);

    _initialProcess = false;
    _initialized = true;
    Utilities::DebugLogger::Log("Ads Initialized", kGreen);
}

void AdmobController::CreateFormats() {
    // Read before the formats are built, since their isEnabled lambda returns this field.
    _isEnabled = !AdsStaticData::AdsDisabled();
    Engine::Handle<AdmobController> self(this);
    auto getAdRequest = [self] { return self ? self->GetAdRequest() : Platform::AdRequest{}; };
    auto anyVideoShown = [self] {
        if (self) {
            self->OnAnyVideoShown();
        }
    };
    // The lambdas ask the controller at each call instead of copying its state, so a later change
    // takes effect at once. If the controller is gone they answer "not enabled" and "blocked",
    // which keeps ads from showing.
    auto isEnabled = [self] { return self && self->_isEnabled; };
    auto isAdBlocked = [self] { return !self || self->IsAdBlocked(); };
    auto setShowingState = [self](bool state) {
        if (self) {
            self->SetShowingState(state);
        }
    };

    _interstitialController = std::make_unique<Controllers::AdmobInterstitialController>(
        _interId, _startId, getAdRequest, anyVideoShown, isEnabled, isAdBlocked, setShowingState);
    // Receives neither isEnabled nor isAdBlocked: a rewarded video is something the player asks
    // for, so it plays even with ads disabled or inside the pacing gap.
    _admobRewardedAds = std::make_unique<Controllers::AdmobRewardedAds>(
        _rewardId, rewardedAdsConfig.asset, this, getAdRequest, anyVideoShown, setShowingState);
    _admobRewardedInterstitialAds = std::make_unique<Controllers::AdmobRewardedInterstitialAds>(
        _rewardInterId, rewardedInterstitialAdsConfig.asset, this, getAdRequest, anyVideoShown,
        isEnabled, isAdBlocked, setShowingState);
    _admobAppOpenAds = std::make_unique<Controllers::AdmobAppOpenAds>(
        _openId, appOpenAdsConfig.asset, getAdRequest, anyVideoShown, isEnabled, isAdBlocked,
        setShowingState);
    _bannerController = std::make_unique<Controllers::AdmobBannerController>(
        _bannerId, !AdsStaticData::AdsDisabled(), this, getAdRequest, isEnabled, [self](float h) {
            if (self && self->OnSetAdBannerHeight.HasSubscribers()) {
                self->OnSetAdBannerHeight.Raise(h);
            }
        });
    OnBannerInitialized.Raise();
    _isBannerInitialized = true;
}

float AdmobController::AdBannerHeight() const {
    if (_bannerController) {
        return _bannerController->AdBannerHeight();
    }
    // No banner object exists until CreateFormats has run, so layout code asking earlier gets the
    // same default that Initialise announced.
    return bannerConfig ? bannerConfig->DefaultBannerDpi() : 50.0f;
}

void AdmobController::SetFuncContinueLoad(std::function<bool()> predicate) {
    _isCanContinueLoadFunc = std::move(predicate);
}

void AdmobController::OnAdsDisabled() {
    // The interstitial slots see this at their next Show through isEnabled. A banner may already
    // be on screen, so it has to be taken down explicitly.
    _isEnabled = false;
    if (_bannerController) {
        _bannerController->RemoveBanner();
    }
}

void AdmobController::ShowInterstitial(InterstitialType interType) {
    if (_interstitialController) {
        _interstitialController->Show(interType);
    }
}

void AdmobController::ShowRewardedVideo(std::function<void()> onAnyResult,
                                        std::function<void()> onSuccess,
                                        std::function<void()> onFailed,
                                        std::function<void()> onSkipped) {
    if (!_admobRewardedAds) {
        if (onFailed) {
            onFailed();
        }
        return;
    }
    _admobRewardedAds->ShowRewardedVideo(std::move(onAnyResult), std::move(onSuccess),
                                         std::move(onFailed), std::move(onSkipped));
}

void AdmobController::ShowAppOpenAds() {
    if (_admobAppOpenAds) {
        _admobAppOpenAds->ShowAdIfAvailable();
    }
}

void AdmobController::ShowRewardedInterstitialAd(
    std::function<void(const Platform::AdReward&)> userEarnedReward,
    std::function<void()> userCanceledAd, std::function<void()> adNotAvailable) {
    if (_admobRewardedInterstitialAds) {
        _admobRewardedInterstitialAds->ShowRewardedInterstitialAd(
            std::move(userEarnedReward), std::move(userCanceledAd), std::move(adNotAvailable));
    }
}

void AdmobController::ForceUpdateBannerZone(float height) {
    if (OnSetAdBannerHeight.HasSubscribers()) {
        OnSetAdBannerHeight.Raise(height);
    }
}

Engine::GameObject* AdmobController::Instantiate(const Engine::TemplateAsset& prefab) {
    return Engine::Prefab::Instantiate(prefab, nullptr);
}

// The format objects are not components and cannot run coroutines themselves; their delayed work
// runs on this one.
Engine::TaskId AdmobController::StartTask(Engine::Task task) {
    return StartCoroutine(std::move(task));
}

bool AdmobController::CheckAdsTime() const {
    const double gap = globalConfig ? globalConfig->TimeBetweenAds() : 20.0;
    // The comparison is strict: with a gap of 20 and an ad recorded at 100, time 120 is still too
    // early and 120.1 passes. _lastShowingTime starts at minus infinity, so the first ad never
    // waits.
    return Engine::Time::TimeSinceStart() > _lastShowingTime + gap;
}

bool AdmobController::IsAdBlocked() const {
    return !CheckAdsTime() || _waitingForTwoClicks;
}

void AdmobController::OnAnyVideoShown() {
    _lastShowingTime = Engine::Time::TimeSinceStart();
    _waitingForTwoClicks = true;
    // The old wait may already have counted one press. Left running, it would lift the new lock
    // after a single further press.
    if (_waitingForClick) {
        StopCoroutine(_waitingForClick);
    }
    _waitingForClick = StartCoroutine(WaitingForTwoClicks());
}

Engine::Task AdmobController::WaitingForTwoClicks() {
    co_await Engine::Until([] { return Engine::Input::PointerDown(); });
    // Lets the frame of the first press finish; otherwise the same press would satisfy both waits
    // and one tap would lift the lock.
    co_await Engine::EndOfFrame();
    co_await Engine::Until([] { return Engine::Input::PointerDown(); });
    _waitingForTwoClicks = false;
    // Forgets the finished task, so the next OnAnyVideoShown does not try to stop it.
    _waitingForClick = {};
}

void AdmobController::SetShowingState(bool state) {
    _isShowing = state;
    // Game time stands still at scale 0, so anything that must go on during an ad has to wait on
    // frames or real seconds.
    Engine::Time::SetTimeScale(state ? 0.0 : 1.0);
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Current()) {
        audio->SetMasterVolume(state ? 0.0f : 1.0f);
    }
}

}  // namespace Ads
