/*
 * Keeps one score as open fields that the local service writes directly, while other readers go
 * through the platform's read-only score interface.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/IScore.h"

namespace GameServices {

/// One entry of the local back end's made-up leaderboard.
class FakeScore final : public Platform::IScore {
public:
    FakeScore() = default;
    FakeScore(int64_t value, int rank, std::string userId)
        : curValue(value), currentUserId(std::move(userId)), currentRank(rank) {}

    std::string leaderboardID() const override { return boardId; }
    int64_t value() const override { return curValue; }
    int64_t date() const override { return 0; }
    std::string formattedValue() const override { return {}; }
    std::string userID() const override { return currentUserId; }
    int rank() const override { return currentRank; }
    // Nothing is stored or sent: success is reported before the call returns, and an empty
    // callback is skipped because invoking it would throw.
    void ReportScore(std::function<void(bool)> callback) override {
        if (callback) {
            callback(true);
        }
    }

    std::string boardId;
    int64_t curValue = 0;
    std::string currentUserId;
    // Stays 0 until set; the service writes -1 for a user without a place.
    int currentRank = 0;
};

}  // namespace GameServices
