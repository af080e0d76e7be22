/*
 * Carries the non-template half of what the card games share: emptying the holder, choosing
 * categories, showing the score and chaining deals through the loading screen. It keeps no state
 * of its own, so each call works on the holder, labels, record and services the game passes in.
 */
#include "games/CardDeal.h"

#include <algorithm>
#include <string>

#include "catalogue/LoadingScreen.h"
#include "core/DataService.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::DataService;
using Velvik::Core::Services::IternalData;
using Velvik::Core::Services::UI::EffectSequencePlayer;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

void CardDeal::ClearChildren(Engine::RectTransform& parent) {
    // The loop ends only because each child leaves the parent at once; with a delayed destroy the
    // count would never fall.
    while (parent.GetGameObject().ChildCount() > 0) {
        Engine::DestroyImmediate(parent.GetGameObject().Child(0));
    }
}

std::vector<CardDeal::Category> CardDeal::Candidates(
    const SoundsHolder& catalogue,
    const std::function<bool(const SoundsHolder::SoundCategory&)>& keep) {
    std::vector<Category> candidates;
    for (const auto& category : catalogue.SoundCategories()) {
        if (keep(*category)) {
            candidates.push_back(category);
        }
    }
    return candidates;
}

// The member pointer picks which game's record is raised, so one function serves them all. With a
// record of 12, a score of 7 leaves 12 in place and the data is saved all the same. Without a data
// service the record label keeps its text, while the current score is still shown.
void CardDeal::ShowScore(DataService* data, int32_t IternalData::*record, Engine::Text* highScore,
                         Engine::Text* currentScore, int score) {
    if (data) {
        auto& best = data->Data().IternalData.*record;
        best = std::max(best, score);
        data->Save();
        if (highScore) {
            highScore->SetText(
                DTools::DLocalizationManager::Instance().GetLocalText("game_record") +
                std::to_string(best));
        }
    }
    if (currentScore) {
        currentScore->SetText(DTools::DLocalizationManager::Instance().GetLocalText("game_score") +
                              std::to_string(score));
    }
}

void CardDeal::OpenNextDeal(Engine::Handle<UIService> ui, float duration,
                            std::function<std::shared_ptr<ScreenOpenProperties>()> next) {
    if (!ui) {
        return;
    }
    // `next` is called only when the loading screen runs its callback, so the new deal's
    // properties are made then and not now. The handle is tested again inside because the service
    // may be gone by that time.
    ui->Screens().OpenScreen(std::make_shared<LoadingScreen::LoadingScreenProperties>(
                                 duration,
                                 [ui, next = std::move(next)] {
                                     if (ui) {
                                         ui->Screens().OpenScreen(next(), false, false);
                                     }
                                 }),
                             false, false);
}

void CardDeal::PlayFeedback(EffectSequencePlayer* feedback) {
    if (feedback) {
        feedback->Play();
    }
}

}  // namespace Gigglewick
