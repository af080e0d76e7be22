#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class IScore;

enum class UserScope { Global, FriendsOnly };
enum class TimeScope { Today, Week, AllTime };
/// Ranks `from` .. `from + count - 1`; count 0 means the platform's default.
struct Range {
    int from = 1;
    int count = 0;
};

/// A platform leaderboard as loaded: its filter and the entries of the last load.
class ILeaderboard {
public:
    virtual ~ILeaderboard() = default;
    virtual std::string id() const = 0;
    virtual UserScope userScope() const = 0;
    virtual Range range() const = 0;
    virtual TimeScope timeScope() const = 0;
    virtual bool loading() const = 0;
    virtual std::string title() const = 0;
    virtual const IScore* localUserScore() const = 0;
    virtual unsigned maxRange() const = 0;
    /// The entries in rank order; owned by the leaderboard.
    virtual std::vector<const IScore*> scores() const = 0;
    virtual void SetUserFilter(const std::vector<std::string>& userIds) = 0;
    virtual void LoadScores(std::function<void(bool)> callback) = 0;
};

}  // namespace Platform
