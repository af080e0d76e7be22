#pragma once

namespace GameServices {

/// The names under which the app's leaderboards are registered.
struct LeaderboardNames {
    static constexpr const char* Main = "main";
};

}  // namespace GameServices
