/*
 * Shows the leaderboard and the achievements through one overlay template, with the rows flattened
 * into a single text block. Both public calls end in Open, which closes the previous screen before
 * it builds the next. The signed-in flag is only reported and blocks neither screen.
 */
#include "platform/sim/SimSocial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimOverlay.h"

namespace Platform::Sim {

SimSocial::SimSocial(SimDevice* sim) {
    if (!sim) {
        return;
    }
    sim->RegisterKey("signin", [this](const std::string& v, std::string& e) {
        if (v != "yes" && v != "no") {
            e = "signin takes yes or no, not \"" + v + "\"";
            return false;
        }
        _signedIn = v == "yes";
        return true;
    });
}

void SimSocial::ShowLeaderboardUI(const std::string& title,
                                  const std::vector<SocialScoreRow>& rows) {
    Engine::Log::Info("sdk: social leaderboard shown, " + std::to_string(rows.size()) + " entries");
    std::string lines;
    for (const SocialScoreRow& row : rows) {
        if (!lines.empty()) {
            lines += '\n';
        }
        // A rank of 0 or below prints as a dash: rank 0, user "ann" and value 120 give "-  ann
        // 120".
        lines += (row.rank > 0 ? std::to_string(row.rank) : std::string("-")) + "  " + row.userId +
                 "  " + std::to_string(row.value);
    }
    Open(title, rows.empty() ? std::string("No scores yet") : lines);
}

void SimSocial::ShowAchievementsUI() {
    Engine::Log::Info("sdk: social achievements shown");
    Open("Achievements", "No achievements yet");
}

void SimSocial::Open(const std::string& title, const std::string& lines) {
    SimOverlay::Close(_open);
    Engine::GameObject* overlay = SimOverlay::Open(kTemplate);
    if (!overlay) {
        return;
    }
    _open = Engine::Handle<Engine::GameObject>(overlay);
    SimOverlay::SetText(overlay, "Sheet/Title", title);
    SimOverlay::SetText(overlay, "Sheet/Scores", lines);
    // The handler keeps its own copy of the handle, so it closes the screen it belongs to,
    // whatever _open refers to later.
    SimOverlay::OnClick(overlay, "Sheet/LeaderboardCloseButton",
                        [handle = _open] { SimOverlay::Close(handle); });
}

}  // namespace Platform::Sim
