#pragma once

#include <string>

namespace Platform {
class ILeaderboard;
}

namespace GameServices {

/// One registered leaderboard: its identifiers at the two platforms' services.
struct Leaderboard {
    std::string GooglePlayServiceId;
    std::string GameCenterId;
    /// The platform's own object for it; the app never sets it.
    Platform::ILeaderboard* NativeLeaderboard = nullptr;
};

}  // namespace GameServices
