#pragma once

#include <memory>
#include <vector>

#include "gameservices/FakeScore.h"
#include "platform/ILeaderboard.h"

namespace GameServices {

/// The local back end's leaderboard record: the filter it was given, stored unchanged, and
/// the entries it was last filled with. Loading answers at once.
class FakeLeaderboard final : public Platform::ILeaderboard {
public:
    std::string id() const override { return boardId; }
    Platform::UserScope userScope() const override { return currentUserScope; }
    Platform::Range range() const override { return currentRange; }
    Platform::TimeScope timeScope() const override { return currentTimeScope; }
    bool loading() const override { return false; }
    std::string title() const override { return "title"; }
    const Platform::IScore* localUserScore() const override { return userScore.get(); }
    unsigned maxRange() const override { return currentMaxRange; }
    std::vector<const Platform::IScore*> scores() const override;
    void SetUserFilter(const std::vector<std::string>&) override {}
    void LoadScores(std::function<void(bool)> callback) override {
        if (callback) {
            callback(true);
        }
    }

    std::string boardId;
    Platform::UserScope currentUserScope = Platform::UserScope::Global;
    Platform::Range currentRange;
    Platform::TimeScope currentTimeScope = Platform::TimeScope::AllTime;
    /// NOTE: shared, not copied: the entries of `currentScores` are the service's own entries,
    /// so a later change to the user's entry shows in every list that holds it.
    std::shared_ptr<FakeScore> userScore = std::make_shared<FakeScore>();
    unsigned currentMaxRange = 0;
    std::vector<std::shared_ptr<FakeScore>> currentScores;
};

}  // namespace GameServices
