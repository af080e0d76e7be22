#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/AdsSdkTypes.h"

namespace Platform {
class IFullScreenAd;
}

namespace Ads::Controllers {

/// How every full-screen format asks the SDK for an ad and sorts the answer, so that the
/// formats differ only in what they do with a loaded ad and after an error.
class FullScreenAdLoader {
public:
    /// Nothing without an ads SDK. Otherwise one ad of `format` is asked for, with the request
    /// `getAdRequest` makes (a plain one without it). An error is logged as "`what` failed to
    /// load with error: <message>" and then `failed` runs; an answer without an ad is logged as
    /// "`what` failed to load."; an ad goes to `loaded`. An answer that arrives once `alive`
    /// has expired is dropped unseen.
    static void Load(Platform::AdFormat format, const std::string& adUnitId,
                     const std::function<Platform::AdRequest()>& getAdRequest,
                     std::weak_ptr<int> alive, std::string what,
                     std::function<void(std::shared_ptr<Platform::IFullScreenAd>)> loaded,
                     std::function<void()> failed = {});
};

}  // namespace Ads::Controllers
