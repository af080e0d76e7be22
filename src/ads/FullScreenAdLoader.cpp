/*
 * Passes one load request to the ads SDK and sorts the answer into dropped, failed, empty or
 * loaded. The answer may come after Load has returned, so the callback holds its own copies of the
 * handlers and the text.
 */
#include "ads/FullScreenAdLoader.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {

void FullScreenAdLoader::Load(Platform::AdFormat format, const std::string& adUnitId,
                              const std::function<Platform::AdRequest()>& getAdRequest,
                              std::weak_ptr<int> alive, std::string what,
                              std::function<void(std::shared_ptr<Platform::IFullScreenAd>)> loaded,
                              std::function<void()> failed) {
    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    if (!sdk) {
        // Neither callback runs here, so callers must not rely on an answer.
        return;
    }
    // The request is built now, so the reference to getAdRequest is not kept for later.
    sdk->Load(format, adUnitId, getAdRequest ? getAdRequest() : Platform::AdRequest{},
              [alive = std::move(alive), what = std::move(what), loaded = std::move(loaded),
               failed = std::move(failed)](std::shared_ptr<Platform::IFullScreenAd> ad,
                                           std::optional<Platform::AdError> error) {
                  // Tested before everything else, because the handlers may capture an owner that
                  // is gone.
                  if (alive.expired()) {
                      return;
                  }
                  if (error) {
                      Engine::Log::Info(what + " failed to load with error: " + error->message);
                      if (failed) {
                          failed();
                      }
                      return;
                  }
                  if (!ad) {
                      Engine::Log::Info(what + " failed to load.");
                      return;
                  }
                  if (loaded) {
                      loaded(std::move(ad));
                  }
              });
}

}  // namespace Ads::Controllers
