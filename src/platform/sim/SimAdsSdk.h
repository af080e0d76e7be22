#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/IAdsSdk.h"

namespace Platform::Sim {

class SimDevice;

/// The simulated ads SDK. Loads complete after the device's load latency with an ad, with no
/// fill or with a load error (`ads.fill yes|no|error`); a shown full-screen ad is the
/// AdOverlay canvas with a countdown (`ads.duration` seconds) and AdCloseButton, and ends as
/// `ads.result` says: reward (the countdown runs out, then it closes by itself), skip (closed
/// early), fail (fails to present) or wait (for the user's tap on the close button; watched
/// when the countdown was over). `focus lost|back` drives the app-state notifier. Every call is
/// logged as one `sdk: ads ...` line and kept in Calls().
class SimAdsSdk final : public IAdsSdk {
public:
    enum class Fill { Yes, No, Error };
    enum class Result { Reward, Skip, Fail, Wait };

    explicit SimAdsSdk(SimDevice& device);
    ~SimAdsSdk() override;

    void Initialize(std::function<void()> onComplete) override;
    void InitializeMediation() override;
    void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) override;
    void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
              LoadCallback onLoaded) override;
    std::shared_ptr<IBannerView> CreateBanner(const std::string& adUnitId) override;
    int AddAppStateListener(std::function<void(AppState)> listener) override;
    void RemoveAppStateListener(int id) override;
    void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) override;

    /// The app's process started again: listeners, loaded ads and pending callbacks are gone.
    void OnAppRestart();

    /// Every call so far, as logged without the "sdk: " prefix.
    const std::vector<std::string>& Calls() const { return _calls; }

    // Settings (device keys), exposed for tests.
    Fill GetFill() const { return _fill; }
    /// `ads.fill.FORMAT` (interstitial, rewarded, ...) overrides `ads.fill` for one format.
    Fill FillFor(AdFormat format) const;
    double Latency() const { return _latency; }
    Result GetResult() const { return _result; }
    double Duration() const { return _duration; }
    /// A full-screen ad is on screen.
    bool Showing() const { return static_cast<bool>(_showingOverlay); }

    /// The anchored adaptive banner of the screen's width: 15 % of the width in
    /// density-independent units, 50 to 90 of them and at most 15 % of the height, in pixels.
    static float AdaptiveBannerHeightPixels();

    /// Logs and records one call.
    void Record(const std::string& call);

private:
    friend class SimFullScreenAd;
    friend class SimBannerView;

    std::vector<std::string> _calls;
    std::map<int, std::function<void(AppState)>> _appStateListeners;
    int _nextListener = 1;
    Fill _fill = Fill::Yes;
    std::map<AdFormat, Fill> _formatFill;
    double _latency = 0.5;
    Result _result = Result::Reward;
    double _duration = 5;
    // The overlay of the full-screen ad on screen; it reads empty once the app's runtime is gone.
    Engine::Handle<Engine::GameObject> _showingOverlay;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace Platform::Sim
