/*
 * Gives a field visitor the two leaderboard identifiers, each under its member's own name.
 */
#include "gameservices/AchievementConfig.h"

namespace GameServices {

void AchievementConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("_keyLeadBoardGooglePlayServiceId", _keyLeadBoardGooglePlayServiceId);
    v.Field("_keyLeadBoardGameCenterServiceId", _keyLeadBoardGameCenterServiceId);
}

}  // namespace GameServices
