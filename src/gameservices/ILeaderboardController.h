/*
 * Contract for finding a leaderboard by name: the return value tells success, and the caller's
 * record receives the data.
 */
#pragma once

#include <string>

#include "gameservices/Leaderboard.h"

namespace GameServices {

class ILeaderboardController {
public:
    virtual ~ILeaderboardController() = default;
    virtual bool TryGetLeaderboard(const std::string& leaderboardGameId,
                                   Leaderboard& leaderboard) const = 0;
};

}  // namespace GameServices
