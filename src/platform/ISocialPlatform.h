#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

/// One line of the platform's leaderboard screen.
struct SocialScoreRow {
    int rank = -1;
    std::string userId;
    int64_t value = 0;
};

/// The platform's social layer: its signed-in player and its own leaderboard and
/// achievements screens. The screens open over the app and close by themselves when the
/// user dismisses them; the app is not told.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    virtual bool LocalUserAuthenticated() const = 0;
    /// NOTE: a real platform reads its rows from its own servers; the rows passed here are
    /// what the app's active game service holds, which is what a local back end serves.
    virtual void ShowLeaderboardUI(const std::string& title,
                                   const std::vector<SocialScoreRow>& rows) = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace Platform
