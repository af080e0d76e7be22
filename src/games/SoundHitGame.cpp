/*
 * Runs a series of deals in which hidden cards rise in random order and each completed card scores
 * a point. OnOpen settles the score and deals the cards; once CardDeal reports them ready,
 * PopUpTask starts raising them. OnCardComplete takes finished cards out of _cards, and the
 * emptied list is what ends PopUpTask's loop and leads to the next deal. The score is static, so
 * it carries over from one deal's screen to the next.
 */
#include "games/SoundHitGame.h"

#include <string>

#include "core/DataService.h"
#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/CardDeal.h"
#include "games/HitGameCard.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::SoundType;
using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(SoundHitGame)

int SoundHitGame::s_score = 0;

void SoundHitGame::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("soundsHolder", soundsHolder);
    v.Field("buttonsHolder", buttonsHolder);
    v.Field("hitGameCard", hitGameCard);
    v.Field("highScore", highScore);
    v.Field("currentScore", currentScore);
    v.Field("hammer", hammer);
    v.Field("loadingFeedback", loadingFeedback);
    v.Field("restartDuration", restartDuration);
    v.Field("cardsCount", cardsCount);
    v.Field("showHideAnimDuration", showHideAnimDuration);
    v.Field("showDelay", showDelay);
    v.Inject("uiService", &SoundHitGame::uiService);
    v.Inject("dataService", &SoundHitGame::dataService);
    v.Inject("soundService", &SoundHitGame::soundService);
}

void SoundHitGame::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);

    int score = 0;
    // Only a deal opened with Restart set continues the series; any other way in, including other
    // or no properties, starts again from 0.
    if (auto* props = dynamic_cast<SoundHitGameOpenProperties*>(args.get());
        props && props->Restart) {
        score = s_score;
    } else {
        s_score = 0;
    }
    UpdateScore(score);

    _cards.clear();
    Engine::RectTransform* holder = buttonsHolder.Get();
    SoundsHolder* catalogue = soundsHolder.Get();
    if (!holder || !catalogue || !hitGameCard) {
        Engine::Log::Error("Sound hit game: no card holder, catalogue or card template", this);
        return;
    }
    CardDeal::ClearChildren(*holder);

    // Only simple categories that are marked for this game can be dealt.
    auto candidates =
        CardDeal::Candidates(*catalogue, [](const SoundsHolder::SoundCategory& category) {
            return category.Type() == SoundsHolder::CategoryType::Simple && category.UseInHitGame();
        });
    // The card callbacks hold a handle, so a card that reports after the screen is gone does
    // nothing.
    Engine::Handle<SoundHitGame> self(this);
    CardDeal::Deal(
        *hitGameCard.Get(), *holder, std::move(candidates), cardsCount,
        "Sound hit game: the card template has no HitGameCard", this,
        [self](HitGameCard& card, CardDeal::Category category) {
            card.Build(
                std::move(category),
                [self](HitGameCard* c) {
                    if (self) {
                        self->OnCardComplete(c);
                    }
                },
                [self](HitGameCard* c) {
                    if (self) {
                        self->OnCardClicked(c);
                    }
                });
        },
        [this] { OnSoundLoaded(); }, _cards);
    // Checked once directly after the deal as well, so the start does not hang on a load callback
    // still to come.
    OnSoundLoaded();
}

void SoundHitGame::UpdateScore(int score) {
    CardDeal::ShowScore(dataService.Get(), &Velvik::Core::Services::IternalData::HitGameRecord,
                        highScore.Get(), currentScore.Get(), score);
}

void SoundHitGame::OnSoundLoaded() {
    // PopUpTask must run once per deal, as a second copy would raise cards at double the pace;
    // _inited is handed over to keep track of that.
    if (CardDeal::BecameReady(_inited, _cards, loadingFeedback.Get())) {
        StartCoroutine(PopUpTask());
    }
}

Engine::Task SoundHitGame::PopUpTask() {
    // Each pass waits showDelay, lists the cards that are down and raises one. When all remaining
    // cards are up it just waits again, so the loop lasts until the player has completed them.
    while (!_cards.empty()) {
        co_await Engine::Seconds(showDelay);
        std::vector<HitGameCard*> down;
        for (const auto& card : _cards) {
            if (card && !card->Shown()) {
                down.push_back(card.Get());
            }
        }
        if (!down.empty()) {
            // The pick is used directly as an index, so this relies on Range leaving out its upper
            // bound.
            const int pick = Engine::Random::Shared().Range(0, static_cast<int>(down.size()));
            down[static_cast<size_t>(pick)]->Show(showHideAnimDuration, showDelay);
        }
    }
    if (auto* sounds = soundService.Get()) {
        sounds->PlayRandomFromSoundPack(SoundType::HitRowGameWin, false);
    }
    co_await Engine::Seconds(0.5);
    // Left by the back key meanwhile: the series ends here.
    if (IsClosing() || !uiService) {
        co_return;
    }
    // The properties say Restart, which makes the next OnOpen keep s_score.
    CardDeal::OpenNextDeal(uiService, restartDuration,
                           [] { return std::make_shared<SoundHitGameOpenProperties>(true); });
}

void SoundHitGame::OnCardClicked(HitGameCard* card) {
    Engine::RectTransform* rect = hammer.Get();
    if (!rect || !card) {
        return;
    }
    // All the hammer's tweens, the child's swing included, have rect as their target, so this one
    // call clears whatever is left from the previous click.
    Engine::Tweens().Kill(rect->Id());
    rect->SetPosition(card->GetTransform().Position());
    rect->SetLocalScale({0, 0, 0});
    Engine::GameObject& hammerObject = rect->GetGameObject();
    // The first child does the swing while the parent handles place and size, so the turn does not
    // disturb either. With no child the hammer just pops up.
    Engine::Transform* swing =
        hammerObject.ChildCount() > 0 ? &hammerObject.Child(0)->GetTransform() : nullptr;
    Engine::Tweens()
        .To([rect] { return rect->LocalScale(); },
            [rect](Engine::Vector3 s) { rect->SetLocalScale(s); }, Engine::Vector3{1, 1, 1}, 0.2f)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(rect);
    if (!swing) {
        return;
    }
    // Starts tipped back by 90 degrees and falls to its rest pose in 0.5 s, with a bounce at the
    // end.
    swing->SetLocalRotation(Engine::Quaternion::Euler({-90, 0, 0}));
    Engine::Tweens()
        .To([swing] { return swing->LocalRotation(); },
            [swing](Engine::Quaternion q) { swing->SetLocalRotation(q); },
            Engine::Quaternion::Identity(), 0.5f)
        .SetEase(Engine::Ease::OutBounce)
        .SetTarget(rect)
        .OnComplete([rect] {
            Engine::Tweens()
                .To([rect] { return rect->LocalScale(); },
                    [rect](Engine::Vector3 s) { rect->SetLocalScale(s); }, Engine::Vector3{0, 0, 0},
                    0.2f)
                .SetEase(Engine::Ease::InBack)
                .SetTarget(rect);
        });
}

void SoundHitGame::OnCardComplete(HitGameCard* card) {
    ++s_score;
    UpdateScore(s_score);
    // Removing the last card lets PopUpTask leave its loop the next time it wakes.
    std::erase_if(_cards, [card](const Engine::Handle<HitGameCard>& c) { return c.Get() == card; });
}

}  // namespace Gigglewick
