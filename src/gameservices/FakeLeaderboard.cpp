/*
 * Lends out the board's shared entries as bare pointers in stored order; callers own none of them.
 */
#include "gameservices/FakeLeaderboard.h"

namespace GameServices {

std::vector<const Platform::IScore*> FakeLeaderboard::scores() const {
    std::vector<const Platform::IScore*> out;
    out.reserve(currentScores.size());
    for (const auto& score : currentScores) {
        out.push_back(score.get());
    }
    return out;
}

}  // namespace GameServices
