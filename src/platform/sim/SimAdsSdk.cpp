/*
 * Plays the part of an ad network in-process: device keys set what a load or a show leads to, and
 * template overlays stand in for the ads. A load samples its outcome at the call and reports it
 * after the latency, handing out an ad object that later opens its own overlay and runs a
 * countdown coroutine. Results reach the app through SimOverlay::Later instead of from inside the
 * call that caused them. The ads, banners and delayed callbacks are tied to the SDK's life token,
 * which a restart replaces, so objects from before it go quiet.
 */
#include "platform/sim/SimAdsSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimOverlay.h"

namespace Platform::Sim {
namespace {

constexpr const char* kAdOverlay = "templates/sdk/AdOverlay.json";
constexpr const char* kBanner = "templates/sdk/BannerAd.json";
constexpr const char* kInspector = "templates/sdk/AdInspector.json";

// Takes the whole text or nothing: "1.5" gives 1.5, while "1.5s", "inf", "-1" and "3601" are
// refused. On refusal out is untouched, so a bad key value leaves the earlier setting in force.
bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so the end pointer must reach the end of
    // the text. The finite test is needed because strtod also reads "inf" and "nan", and a NaN
    // would pass both range comparisons.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 ||
        v > 3600) {
        return false;
    }
    out = v;
    return true;
}

// Decides whether a watched ad pays out and which countdown wording it shows; other formats run
// the same countdown but never grant a reward.
bool IsRewardedKind(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace

/// One loaded full-screen ad and, once shown, its overlay.
class SimFullScreenAd final : public IFullScreenAd,
                              public std::enable_shared_from_this<SimFullScreenAd> {
public:
    // Keeps only a weak reference to the SDK's life token. The methods test it before they use
    // _sdk, so an ad the app still holds after a restart does nothing.
    SimFullScreenAd(SimAdsSdk& sdk, AdFormat format, std::string unit)
        : _sdk(sdk), _life(sdk._life), _format(format), _unit(std::move(unit)) {}

    AdFormat Format() const override { return _format; }

    // Tells whether this ad is unused and the screen is free. It does not look at ads.result, so
    // with "fail" it can return true and Show then reports a failure.
    bool CanShowAd() const override {
        if (_life.expired()) {
            return false;
        }
        _sdk.Record(std::string("ads can-show ") + AdFormatName(_format));
        return !_shown && !_destroyed && !_sdk.Showing();
    }

    // Ends in one of two ways: a failure callback, or an overlay whose Run loop or close button
    // leads to Finish. Needs the ad to be owned by a shared_ptr, because the callbacks and the
    // coroutine hold it alive through shared_from_this.
    void Show(std::function<void(const AdReward&)> onUserEarnedReward) override {
        if (_life.expired()) {
            return;
        }
        _sdk.Record(std::string("ads show ") + AdFormatName(_format) + " " + _unit);
        auto self = shared_from_this();
        if (_shown || _destroyed || _sdk.Showing() || _sdk._result == SimAdsSdk::Result::Fail) {
            // A failed attempt uses the ad up as well; the app has to load another one.
            _shown = true;
            const std::string why = _sdk._result == SimAdsSdk::Result::Fail
                                        ? "The ad failed to present (simulated)."
                                        : "The ad was shown already or another ad is on screen.";
            SimOverlay::Later(0, _life, [self, why] {
                if (self->OnAdFullScreenContentFailed) {
                    self->OnAdFullScreenContentFailed(AdError{1, why});
                }
            });
            return;
        }
        // From here the ad counts as shown, and once the overlay is stored in the SDK, Showing()
        // turns true for every other ad, even before the opened callback has run.
        _shown = true;
        _onReward = std::move(onUserEarnedReward);
        Engine::GameObject* overlay = SimOverlay::Open(kAdOverlay);
        _overlay = overlay;
        _sdk._showingOverlay = overlay;
        SimOverlay::SetText(overlay, "Panel/Format",
                            std::string("Test ad: ") + AdFormatName(_format));
        SimOverlay::SetText(overlay, "Panel/Unit", _unit);
        // The tap asks CountdownOver at the moment of the click, so closing at 3 s of a 5 s ad
        // counts as early and closing at 5 s counts as watched.
        SimOverlay::OnClick(overlay, "AdCloseButton",
                            [self] { self->Finish(self->CountdownOver()); });
        _start = Engine::Time::RealtimeSinceStartup();
        // Duration and result are copied when the ad opens, so changing the device keys while it
        // is on screen affects only the ads shown after it.
        _duration = _sdk._duration;
        _result = _sdk._result;
        SimOverlay::Later(0, _life, [self] {
            if (self->OnAdFullScreenContentOpened) {
                self->OnAdFullScreenContentOpened();
            }
        });
        SimOverlay::Spawn(Run(self));
    }

    // Only marks the ad: CanShowAd is false and Show fails from now on. An overlay already on
    // screen stays until Finish closes it. Nothing is recorded for an ad that has closed.
    void Destroy() override {
        _destroyed = true;
        if (!_life.expired() && !_closed) {
            _sdk.Record(std::string("ads destroy ") + AdFormatName(_format));
        }
    }

private:
    bool CountdownOver() const {
        // The small tolerance keeps floating-point rounding in the time subtraction from judging a
        // countdown that has just run out as unfinished.
        return Engine::Time::RealtimeSinceStartup() - _start >= _duration - 1e-9;
    }

    // Refreshes the countdown text once a frame and ends the ad as _result asks. It is static and
    // takes the shared_ptr by value, so the coroutine frame owns the ad while it is suspended,
    // even if the app lets go of it.
    static Engine::Task Run(std::shared_ptr<SimFullScreenAd> self) {
        // The countdown runs on real time: the app stops its game time while an ad is up.
        const double skipAfter = std::min(1.0, self->_duration / 2);
        while (!self->_closed) {
            const double elapsed = Engine::Time::RealtimeSinceStartup() - self->_start;
            const double left = std::max(0.0, self->_duration - elapsed);
            char text[48];
            // Rounding up makes 4.2 s left read as "5 s", so the text reaches zero only when the
            // time has really run out.
            std::snprintf(text, sizeof text, left > 0 ? "Reward in %d s" : "Reward granted",
                          static_cast<int>(std::ceil(left)));
            if (Engine::GameObject* o = self->_overlay.Get()) {
                SimOverlay::SetText(
                    o, "Panel/Countdown",
                    IsRewardedKind(self->_format)
                        ? std::string(text)
                        : (left > 0 ? "Closes in " +
                                          std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                    : std::string("You may close the ad")));
            }
            // Wait matches neither of the first two branches, so such an ad stays up until the
            // close button is tapped or its overlay disappears.
            if (self->_result == SimAdsSdk::Result::Reward && left <= 0) {
                self->Finish(true);
            } else if (self->_result == SimAdsSdk::Result::Skip && elapsed >= skipAfter) {
                self->Finish(false);
            } else if (!self->_overlay) {
                self->Finish(false);  // torn down from outside (the app quit)
            }
            // Finish may have run just above; leaving here saves waiting one more frame on a
            // closed ad.
            if (self->_closed) {
                break;
            }
            co_await Engine::NextFrame();
        }
    }

    // The single exit for the countdown, the close button and a lost overlay. The first call sets
    // _closed and later ones return, so a tap in the same frame as the countdown's end cannot
    // grant the reward twice.
    void Finish(bool watched) {
        if (_closed || _life.expired()) {
            return;
        }
        _closed = true;
        // Cleared before the closed callback is queued, so the app can show its next ad from
        // inside that callback.
        _sdk._showingOverlay = {};
        SimOverlay::Close(_overlay);
        const bool reward = watched && IsRewardedKind(_format);
        Engine::Log::Info(std::string("Simulated ") + AdFormatName(_format) + " ad closed" +
                          (reward ? ", reward granted" : (watched ? "" : " early")));
        auto self = shared_from_this();
        // The reward is delivered before the closed event and in the same callback, so code that
        // handles the closing can already rely on the reward having been given.
        SimOverlay::Later(0, _life, [self, reward] {
            if (reward && self->_onReward) {
                self->_onReward(AdReward{"coins", 1});
            }
            if (self->OnAdFullScreenContentClosed) {
                self->OnAdFullScreenContentClosed();
            }
        });
    }

    SimAdsSdk& _sdk;
    // Expires when the SDK replaces its token in OnAppRestart; test it before touching _sdk.
    std::weak_ptr<void> _life;
    AdFormat _format;
    std::string _unit;
    bool _shown = false;
    bool _closed = false;
    bool _destroyed = false;
    double _start = 0;
    double _duration = 0;
    SimAdsSdk::Result _result = SimAdsSdk::Result::Reward;
    std::function<void(const AdReward&)> _onReward;
    // A handle, not a pointer: it reads empty once the overlay object is gone, and Run uses that
    // to notice a teardown from outside.
    Engine::Handle<Engine::GameObject> _overlay;
};

/// The banner strip at the bottom of the screen.
class SimBannerView final : public IBannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(SimAdsSdk& sdk, std::string unit)
        : _sdk(sdk), _life(sdk._life), _unit(std::move(unit)) {}
    // Dropping the last reference takes the strip off the screen even if Destroy was never called.
    ~SimBannerView() override { SimOverlay::Close(_overlay); }

    // The fill is sampled now and applied after the latency. The delayed callback holds the banner
    // alive until then, and a Destroy in between cancels it without any callback.
    void LoadAd(const AdRequest&) override {
        if (_life.expired()) {
            return;
        }
        _sdk.Record("ads load banner " + _unit);
        auto self = shared_from_this();
        const SimAdsSdk::Fill fill = _sdk.FillFor(AdFormat::Banner);
        SimOverlay::Later(_sdk._latency, _life, [self, fill] {
            if (self->_destroyed) {
                return;
            }
            if (fill != SimAdsSdk::Fill::Yes) {
                if (self->OnBannerAdLoadFailed) {
                    self->OnBannerAdLoadFailed(fill == SimAdsSdk::Fill::No
                                                   ? AdError{AdError::kNoFill, "No fill."}
                                                   : AdError{0, "Internal error (simulated)."});
                }
                return;
            }
            // A repeated load reuses the strip that is already open and only measures it again,
            // since the screen may have changed size.
            if (!self->_overlay) {
                self->_overlay = SimOverlay::Open(kBanner);
            }
            self->_height = SimAdsSdk::AdaptiveBannerHeightPixels();
            if (Engine::GameObject* o = self->_overlay.Get()) {
                // Hide may have been called before the load finished; the strip then opens
                // inactive and waits for Show.
                o->SetActive(!self->_hidden);
                self->SizeStrip(*o);
            }
            // Set before the callback, so HeightInPixels returns the real height when the app lays
            // out its screen in OnBannerAdLoaded.
            self->_loaded = true;
            if (self->OnBannerAdLoaded) {
                self->OnBannerAdLoaded();
            }
        });
    }
    void Show() override {
        Record("show");
        _hidden = false;
        if (Engine::GameObject* o = _overlay.Get()) {
            o->SetActive(true);
        }
    }
    void Hide() override {
        Record("hide");
        _hidden = true;
        if (Engine::GameObject* o = _overlay.Get()) {
            o->SetActive(false);
        }
    }
    // Final for this view: a load still waiting for its latency is dropped when it arrives, and
    // the height reads 0 again.
    void Destroy() override {
        Record("destroy");
        _destroyed = true;
        _loaded = false;
        SimOverlay::Close(_overlay);
    }
    float HeightInPixels() const override { return _loaded ? _height : 0; }

private:
    // The strip is laid out in the overlay's canvas units; the banner's size is in pixels.
    void SizeStrip(Engine::GameObject& overlay) {
        auto* canvas = overlay.GetComponent<Engine::Canvas>();
        Engine::GameObject* strip = overlay.Find("SafeArea/Strip");
        auto* rect = strip ? strip->GetComponent<Engine::RectTransform>() : nullptr;
        if (!canvas || !rect) {
            return;
        }
        // Dividing by the canvas scale turns pixels into canvas units: 162 px at scale 2 gives a
        // strip 81 units high. A scale of zero or less counts as 1, which avoids a division by
        // zero.
        const float scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
        rect->SetSizeDelta({rect->SizeDelta().x, _height / scale});
    }

    void Record(const char* what) {
        if (!_life.expired()) {
            _sdk.Record(std::string("ads banner ") + what);
        }
    }

    SimAdsSdk& _sdk;
    std::weak_ptr<void> _life;
    std::string _unit;
    bool _hidden = false;
    bool _loaded = false;
    bool _destroyed = false;
    float _height = 0;
    Engine::Handle<Engine::GameObject> _overlay;
};

// Works in units of 1/160 inch. A 1080 x 1920 screen at 480 dpi has 3 pixels per unit and is 360
// wide, so 15 % gives 54 units, or 162 px. Turned sideways, the width asks for 96, clamped to 90,
// but the height of 360 allows only 54. The height limit comes last, so it can push the result
// below 50, though not below 1.
float SimAdsSdk::AdaptiveBannerHeightPixels() {
    const float pixelsPerDp = Engine::Screen::Dpi() / 160.0f;
    const float widthDp = static_cast<float>(Engine::Screen::Width()) / pixelsPerDp;
    const float heightDp = static_cast<float>(Engine::Screen::Height()) / pixelsPerDp;
    const float dp = std::min(std::clamp(std::round(widthDp * 0.15f), 50.0f, 90.0f),
                              std::max(1.0f, std::floor(heightDp * 0.15f)));
    return std::round(dp * pixelsPerDp);
}

// Binds the device keys to the settings. A handler returns true when it took the value, or false
// with a message in e and the setting unchanged. The handlers capture this, so the SDK must live
// as long as the device may call them.
SimAdsSdk::SimAdsSdk(SimDevice& device) {
    device.RegisterKey("ads.fill", [this](const std::string& v, std::string& e) {
        if (v == "yes" || v == "no" || v == "error") {
            _fill = v == "yes" ? Fill::Yes : v == "no" ? Fill::No : Fill::Error;
            return true;
        }
        e = "ads.fill takes yes, no or error, not \"" + v + "\"";
        return false;
    });
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded,
                            AdFormat::RewardedInterstitial, AdFormat::AppOpen, AdFormat::Banner}) {
        const std::string key = std::string("ads.fill.") + AdFormatName(format);
        // The key is copied into the handler because the loop's string is gone when it runs. An
        // override stays once set: with ads.fill.banner at yes, a later ads.fill no does not stop
        // banners.
        device.RegisterKey(key, [this, key, format](const std::string& v, std::string& e) {
            if (v == "yes" || v == "no" || v == "error") {
                _formatFill[format] = v == "yes" ? Fill::Yes : v == "no" ? Fill::No : Fill::Error;
                return true;
            }
            e = key + " takes yes, no or error, not \"" + v + "\"";
            return false;
        });
    }
    device.RegisterKey("ads.latency", [this](const std::string& v, std::string& e) {
        if (ParseSeconds(v, _latency)) {
            return true;
        }
        e = "ads.latency takes seconds (0 to 3600), not \"" + v + "\"";
        return false;
    });
    device.RegisterKey("ads.duration", [this](const std::string& v, std::string& e) {
        if (ParseSeconds(v, _duration)) {
            return true;
        }
        e = "ads.duration takes seconds (0 to 3600), not \"" + v + "\"";
        return false;
    });
    device.RegisterKey("ads.result", [this](const std::string& v, std::string& e) {
        static const std::map<std::string, Result> results{{"reward", Result::Reward},
                                                           {"skip", Result::Skip},
                                                           {"fail", Result::Fail},
                                                           {"wait", Result::Wait}};
        auto it = results.find(v);
        if (it == results.end()) {
            e = "ads.result takes reward, skip, fail or wait, not \"" + v + "\"";
            return false;
        }
        _result = it->second;
        return true;
    });
    device.RegisterKey("focus", [this](const std::string& v, std::string& e) {
        if (v != "lost" && v != "back") {
            e = "focus takes lost or back, not \"" + v + "\"";
            return false;
        }
        const AppState state = v == "lost" ? AppState::Background : AppState::Foreground;
        Engine::Log::Info(state == AppState::Background ? "The app went to the background"
                                                        : "The app came back to the foreground");
        // The listener map is read when the callback runs, not when the key is set. The copy also
        // means that a listener removed by another one during the round is still called in that
        // round.
        SimOverlay::Later(0, _life, [this, state] {
            // Copied: a listener may remove itself.
            auto listeners = _appStateListeners;
            for (auto& [id, listener] : listeners) {
                listener(state);
            }
        });
        return true;
    });
}

SimAdsSdk::~SimAdsSdk() = default;

SimAdsSdk::Fill SimAdsSdk::FillFor(AdFormat format) const {
    auto it = _formatFill.find(format);
    return it == _formatFill.end() ? _fill : it->second;
}

// Replacing the token expires the references held by ads and banners. Settings, per-format
// overrides and the call record survive, and listener ids keep counting, so an old id cannot
// remove a new listener.
void SimAdsSdk::OnAppRestart() {
    _appStateListeners.clear();
    _showingOverlay = {};
    _life = std::make_shared<int>(0);
}

void SimAdsSdk::Record(const std::string& call) {
    _calls.push_back(call);
    Engine::Log::Info("sdk: " + call);
}

void SimAdsSdk::Initialize(std::function<void()> onComplete) {
    Record("ads initialize");
    SimOverlay::Later(0, _life, [onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
}

void SimAdsSdk::InitializeMediation() {
    Record("ads initialize-mediation");
}

void SimAdsSdk::SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) {
    Record("ads request-configuration " + std::to_string(testDeviceIds.size()) + " test devices");
}

// The outcome is fixed at the call, so changing ads.fill during the latency affects only later
// loads. An empty unit id gives a load error whatever the fill setting is.
void SimAdsSdk::Load(AdFormat format, const std::string& adUnitId, const AdRequest&,
                     LoadCallback onLoaded) {
    Record(std::string("ads load ") + AdFormatName(format) + " " + adUnitId);
    const Fill fill = adUnitId.empty() ? Fill::Error : FillFor(format);
    SimOverlay::Later(_latency, _life, [this, format, adUnitId, fill, onLoaded] {
        if (!onLoaded) {
            return;
        }
        if (fill == Fill::Yes) {
            // The ad must be created by make_shared or Show could not call shared_from_this. The
            // SDK keeps no reference to it; the app owns it.
            onLoaded(std::make_shared<SimFullScreenAd>(*this, format, adUnitId), std::nullopt);
        } else if (fill == Fill::No) {
            onLoaded(nullptr, AdError{AdError::kNoFill, "No fill."});
        } else {
            onLoaded(nullptr, AdError{0, adUnitId.empty() ? "Invalid ad unit id (empty)."
                                                          : "Internal error (simulated)."});
        }
    });
}

// Puts nothing on screen yet; the strip opens when a LoadAd on the view succeeds.
std::shared_ptr<IBannerView> SimAdsSdk::CreateBanner(const std::string& adUnitId) {
    Record("ads banner create " + adUnitId);
    return std::make_shared<SimBannerView>(*this, adUnitId);
}

// Ids start at 1 and are not reused after a removal, so 0 can serve the caller as "no listener".
int SimAdsSdk::AddAppStateListener(std::function<void(AppState)> listener) {
    Record("ads app-state listen");
    _appStateListeners[_nextListener] = std::move(listener);
    return _nextListener++;
}

void SimAdsSdk::RemoveAppStateListener(int id) {
    _appStateListeners.erase(id);
}

void SimAdsSdk::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
    Record("ads inspector");
    Engine::GameObject* overlay = SimOverlay::Open(kInspector);
    Engine::Handle<Engine::GameObject> handle = overlay;
    // Shared by all copies of the click handler, so a second tap before the overlay is gone does
    // not report the closing twice.
    auto done = std::make_shared<bool>(false);
    SimOverlay::OnClick(overlay, "AdInspectorCloseButton", [this, handle, done, onClosed] {
        if (*done) {
            return;
        }
        *done = true;
        SimOverlay::Close(handle);
        SimOverlay::Later(0, _life, [onClosed] {
            if (onClosed) {
                onClosed(std::nullopt);
            }
        });
    });
}

}  // namespace Platform::Sim
