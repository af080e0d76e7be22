#pragma once

namespace Ads {

/// The answer to a rewarded-video request.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace Ads
