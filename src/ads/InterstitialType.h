#pragma once

namespace Ads {

/// The interstitial slots: the ordinary one, reloaded after every showing, and the one shown
/// when the user leaves the loading screen (loaded once per run).
enum class InterstitialType { Interstitial = 0, InterstitialStart = 1 };

}  // namespace Ads
