/*
 * Keeps a rewarded ad ready and turns the SDK's separate callbacks into a single answer for each
 * accepted request. ShowRewardedVideo stores the caller's callbacks as _callback; the reward
 * callback only sets a flag, and the closed or failed handler later calls Answer, which uses
 * _callback up. Loading runs beside this: construction, reconnection, the end of a showing and a
 * load error each lead back to RequestRewardBasedVideo. Work that resumes later checks _alive
 * before touching the object.
 */
#include "ads/AdmobRewardedAds.h"

#include "ads/FullScreenAdLoader.h"
#include "ads/IServiceHost.h"
#include "ads/RewardedAdsConfig.h"
#include "analytics/ToastMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "localization/DLocalizationManager.h"
#include "platform/Device.h"
#include "platform/IFullScreenAd.h"

namespace Ads::Controllers {
namespace {
void ShowToast(const std::string& key) {
    // An empty key means no toast; callers pass one when there is no config.
    if (!key.empty()) {
        Gigglewick::ToastMessage::ShowCustom(
            DTools::DLocalizationManager::Instance().GetLocalText(key));
    }
}
}  // namespace

AdmobRewardedAds::AdmobRewardedAds(std::string rewardId,
                                   std::shared_ptr<const Configs::RewardedAdsConfig> config,
                                   IServiceHost* host,
                                   std::function<Platform::AdRequest()> funcAdRequest,
                                   std::function<void()> showResult,
                                   std::function<void(bool)> setShowingState)
    : _rewardId(std::move(rewardId)),
      _config(std::move(config)),
      _host(host),
      _success(std::move(showResult)),
      _setShowingState(std::move(setShowingState)),
      _getAdRequest(std::move(funcAdRequest)) {
    RequestRewardBasedVideo();
}

AdmobRewardedAds::~AdmobRewardedAds() = default;

void AdmobRewardedAds::OnInternetConnected() {
    RequestRewardBasedVideo();
}

void AdmobRewardedAds::RequestRewardBasedVideo() {
    // Without an identifier nothing is ever loaded, so each show request is answered Failed.
    if (_rewardId.empty()) {
        return;
    }
    std::weak_ptr<int> alive = _alive;
    FullScreenAdLoader::Load(
        Platform::AdFormat::Rewarded, _rewardId, _getAdRequest, alive, "Rewarded ad",
        [this, alive](std::shared_ptr<Platform::IFullScreenAd> ad) {
            Engine::Log::Info("Rewarded ad loaded.");
            // The previous ad is replaced only once its successor has arrived, so a failed reload
            // does not cost an ad that is still usable.
            if (_rewardBasedVideo) {
                _rewardBasedVideo->Destroy();
            }
            _rewardBasedVideo = ad;
            ad->OnAdFullScreenContentOpened = [this, alive] {
                if (!alive.expired()) {
                    // Cleared on opening, not on closing, because the task started by the closed
                    // handler still reads the flag one frame later.
                    _wasCurrentVideoRewarded = false;
                    _setShowingState(true);
                }
            };
            ad->OnAdFullScreenContentClosed = [this, alive] {
                if (alive.expired()) {
                    return;
                }
                // Game time and sound come back before the answer is given, so the caller's
                // callbacks do not run in a paused game.
                _setShowingState(false);
                if (!_host) {
                    return;
                }
                // The coroutine lambda captures nothing and takes its values as parameters.
                // Parameters are copied into the coroutine frame, while captures would live in the
                // temporary lambda object, which is gone by the time the task resumes.
                _host->StartTask(
                    [](AdmobRewardedAds* self, std::weak_ptr<int> alive) -> Engine::Task {
                        // The SDK may report the reward after the close. The extra frame lets such
                        // a report set the flag, so that a video watched to its end is not
                        // answered Skipped.
                        co_await Engine::NextFrame();
                        if (alive.expired()) {
                            co_return;
                        }
                        self->Answer(self->_wasCurrentVideoRewarded ? ShowResult::Finished
                                                                    : ShowResult::Skipped);
                        self->RequestRewardBasedVideo();
                    }(this, alive));
            };
            ad->OnAdFullScreenContentFailed = [this, alive](const Platform::AdError& e) {
                if (alive.expired()) {
                    return;
                }
                Engine::Log::Info("Rewarded ad failed to show with error: " + e.message);
                // An ad that never reached the screen must still answer its request, or every
                // later request would be ignored.
                _rewardBasedVideo = nullptr;
                // With no request open there is nobody to answer, and only the reload below is
                // needed.
                if (_videoIsRequested) {
                    Answer(ShowResult::Failed);
                }
                RequestRewardBasedVideo();
            };
        },
        [this, alive] {
            // One retry is pending at most: loads that fail while it waits, such as one started by
            // a reconnection, do not add timers of their own.
            if (_rewardAdsActionDelayedRoutine || !_host) {
                return;
            }
            _rewardAdsActionDelayedRoutine = _host->StartTask(
                [](AdmobRewardedAds* self, std::weak_ptr<int> alive) -> Engine::Task {
                    // Real time: the retry goes on while game time stands still.
                    co_await Engine::RealSeconds(2);
                    if (alive.expired()) {
                        co_return;
                    }
                    // Cleared before the new request, so that if this load fails too, its failure
                    // handler can schedule the next retry.
                    self->_rewardAdsActionDelayedRoutine = {};
                    self->RequestRewardBasedVideo();
                }(this, alive));
        });
}

void AdmobRewardedAds::ShowRewardedVideo(std::function<void()> onAnyResult,
                                         std::function<void()> onSuccess,
                                         std::function<void()> onFailed,
                                         std::function<void()> onSkipped) {
    // The new caller's callbacks are dropped without being run; the open request keeps its own.
    if (_videoIsRequested) {
        return;
    }
    _videoIsRequested = true;
    _callback = [this, onAnyResult = std::move(onAnyResult), onSuccess = std::move(onSuccess),
                 onFailed = std::move(onFailed),
                 onSkipped = std::move(onSkipped)](ShowResult result) {
        // Lowered before any callback runs, so a caller may ask for another video from inside its
        // own answer.
        _videoIsRequested = false;
        if (onAnyResult) {
            onAnyResult();
        }
        switch (result) {
            case ShowResult::Failed:
                ShowToast(_config ? _config->MsgError() : std::string());
                if (onFailed) {
                    onFailed();
                }
                break;
            case ShowResult::Skipped:
                ShowToast(_config ? _config->MsgSkipped() : std::string());
                if (onSkipped) {
                    onSkipped();
                }
                break;
            case ShowResult::Finished:
                if (onSuccess) {
                    onSuccess();
                }
                // Of the three results only Finished reaches the controller's pacing. With a gap
                // of 20, a video finished at 300 holds interstitials back until after 320, while a
                // skipped or failed one leaves the timing as it was.
                if (_success) {
                    _success();
                }
                break;
        }
    };
    bool shown = false;
    if (_rewardBasedVideo && _rewardBasedVideo->CanShowAd()) {
        std::weak_ptr<int> alive = _alive;
        // The reward is only noted here. Answering now would run the caller's callbacks while the
        // ad still covers the screen.
        _rewardBasedVideo->Show([this, alive](const Platform::AdReward&) {
            if (!alive.expired()) {
                _wasCurrentVideoRewarded = true;
            }
        });
        shown = true;
    }
    if (!shown) {
        // Runs inside this call, so the caller's onAnyResult and onFailed have finished before
        // ShowRewardedVideo returns.
        Answer(ShowResult::Failed);
    }
}

void AdmobRewardedAds::Answer(ShowResult result) {
    // Moved out first: the caller's callbacks may open the next request.
    auto callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. A second
    // Answer for the same request then finds nothing to call.
    _callback = nullptr;
    if (callback) {
        callback(result);
    }
}

}  // namespace Ads::Controllers
