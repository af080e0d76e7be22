#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

/// One entry of a platform leaderboard: who, how much, which place.
class IScore {
public:
    virtual ~IScore() = default;
    virtual std::string leaderboardID() const = 0;
    virtual int64_t value() const = 0;
    /// Seconds since the epoch; 0 when the platform gives none.
    virtual int64_t date() const = 0;
    virtual std::string formattedValue() const = 0;
    virtual std::string userID() const = 0;
    /// From 1; -1 when the entry has no place.
    virtual int rank() const = 0;
    virtual void ReportScore(std::function<void(bool)> callback) = 0;
};

}  // namespace Platform
