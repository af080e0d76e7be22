#pragma once

#include <map>
#include <string>
#include <vector>

namespace Platform {

/// The kinds of ad the ads SDK loads.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };

/// Lower-case name used in `sdk:` log lines ("rewarded", "app-open").
const char* AdFormatName(AdFormat format);

/// What an ad request carries; the app sends the defaults (no keywords, no extras).
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

/// A failed load or show. Code 3 is "no fill", as the ad network reports it.
struct AdError {
    static constexpr int kNoFill = 3;
    int code = 0;
    std::string message;
};

/// What a rewarded ad grants when it was watched to the end.
struct AdReward {
    std::string type;
    double amount = 0;
};

/// Whether the app is in front of the user, as the SDK's app-state notifier reports it.
enum class AppState { Foreground, Background };

}  // namespace Platform
