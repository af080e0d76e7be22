#pragma once

#include "engine/core/Object.h"
#include "platform/ISocialPlatform.h"

namespace Engine {
class GameObject;
}

namespace Platform::Sim {

class SimDevice;

/// The platform's social layer on the simulated phone. Device key `signin`: `yes` when the
/// phone has a signed-in game-services player, `no` (the default) when not. The leaderboard
/// screen is the `Leaderboard` overlay, one line per entry in `Sheet/Scores`; the achievements
/// screen is the same overlay with its own title. `LeaderboardCloseButton` closes either.
class SimSocial final : public ISocialPlatform {
public:
    explicit SimSocial(SimDevice* sim);

    bool LocalUserAuthenticated() const override { return _signedIn; }
    void ShowLeaderboardUI(const std::string& title,
                           const std::vector<SocialScoreRow>& rows) override;
    void ShowAchievementsUI() override;

    void SetSignedIn(bool signedIn) { _signedIn = signedIn; }
    static constexpr const char* kTemplate = "templates/sdk/Leaderboard.json";

private:
    void Open(const std::string& title, const std::string& lines);

    bool _signedIn = false;
    Engine::Handle<Engine::GameObject> _open;  // one screen at a time, as on the phone
};

}  // namespace Platform::Sim
