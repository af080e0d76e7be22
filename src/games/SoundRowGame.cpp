/*
 * Deals the cards once and then plays round after round on them. When the cards are ready,
 * StartGame draws a row, shows its length as the score and starts two coroutines, one to fit the
 * dots to the row and one to pulse its cards. Taps are checked against _row at _currentCard; a
 * full or failed row changes _cardsInRow and calls StartGame again. The dots live on between
 * rounds and are only added, removed or recoloured. The raycast block keeps taps out while a row
 * is on show.
 */
#include "games/SoundRowGame.h"

#include <string>

#include "core/DataService.h"
#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/CardDeal.h"
#include "games/RowGameCard.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::SoundType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(SoundRowGame)

namespace {

// The dot's root is the part that scales; its first child carries the picture.
Engine::Transform* DotRoot(Engine::Image* image) {
    // _dots stores the pictures, so the scaling part is found one level up; a picture that is gone
    // gives null.
    Engine::GameObject* parent = image ? image->GetGameObject().Parent() : nullptr;
    return parent ? &parent->GetTransform() : nullptr;
}

void ScaleTo(Engine::Transform* t, float to, float duration, Engine::Ease ease,
             std::function<void()> done = {}) {
    auto tween =
        Engine::Tweens()
            .To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                Engine::Vector3{to, to, to}, duration)
            .SetEase(ease)
            .SetTarget(t);
    // OnComplete is set only for a real callback, so an empty function is never handed to the
    // tween.
    if (done) {
        tween.OnComplete(std::move(done));
    }
}

}  // namespace

// The row length is not among the visited fields, so its starting value is set in code and not by
// authored data.
void SoundRowGame::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("soundsHolder", soundsHolder);
    v.Field("buttonsHolder", buttonsHolder);
    v.Field("dotsHolder", dotsHolder);
    v.Field("rowGameCard", rowGameCard);
    v.Field("dot", dot);
    v.Field("raycastBlock", raycastBlock);
    v.Field("highScore", highScore);
    v.Field("currentScore", currentScore);
    v.Field("loadingFeedback", loadingFeedback);
    v.Field("cardsCount", cardsCount);
    v.Field("cardPulseDelay", cardPulseDelay);
    v.Field("dotEnabled", dotEnabled);
    v.Field("dotDisabled", dotDisabled);
    v.Inject("uiService", &SoundRowGame::uiService);
    v.Inject("dataService", &SoundRowGame::dataService);
    v.Inject("soundService", &SoundRowGame::soundService);
}

void SoundRowGame::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);

    _cards.clear();
    _dots.clear();
    Engine::RectTransform* cardsParent = buttonsHolder.Get();
    Engine::RectTransform* dotsParent = dotsHolder.Get();
    SoundsHolder* catalogue = soundsHolder.Get();
    if (!cardsParent || !dotsParent || !catalogue || !rowGameCard || !dot) {
        Engine::Log::Error("Sound row game: a holder, the catalogue or a template is missing",
                           this);
        return;
    }
    CardDeal::ClearChildren(*cardsParent);
    CardDeal::ClearChildren(*dotsParent);

    // Only categories of the Simple type can be dealt in this game.
    auto candidates =
        CardDeal::Candidates(*catalogue, [](const SoundsHolder::SoundCategory& category) {
            return category.Type() == SoundsHolder::CategoryType::Simple;
        });
    Engine::Handle<SoundRowGame> self(this);
    CardDeal::Deal(
        *rowGameCard.Get(), *cardsParent, std::move(candidates), cardsCount,
        "Sound row game: the card template has no RowGameCard", this,
        [self](RowGameCard& card, CardDeal::Category category) {
            card.Build(std::move(category), [self](RowGameCard* c) {
                if (self) {
                    self->OnCardClicked(c);
                }
            });
        },
        [this] { OnSoundLoaded(); }, _cards);
    // The direct call means the first round does not depend on a load callback coming after the
    // deal.
    OnSoundLoaded();
}

// May run several times, once per callback and once from OnOpen; a round starts only on a call
// where BecameReady answers true.
void SoundRowGame::OnSoundLoaded() {
    if (CardDeal::BecameReady(_inited, _cards, loadingFeedback.Get())) {
        StartGame();
    }
}

void SoundRowGame::StartGame() {
    _currentCard = 0;
    _row.clear();
    // Each step draws from all cards but the last one drawn: after B, with cards A to D, the
    // choice is A, C or D. With a single card the second step finds no candidate, and the row ends
    // at one. Taps are therefore measured against _row.size(), not _cardsInRow.
    for (int i = 0; i < _cardsInRow && !_cards.empty(); ++i) {
        std::vector<Engine::Handle<RowGameCard>> candidates;
        for (const auto& card : _cards) {
            if (_row.empty() || card != _row.back()) {
                candidates.push_back(card);
            }
        }
        if (candidates.empty()) {
            break;
        }
        const int pick = Engine::Random::Shared().Range(0, static_cast<int>(candidates.size()));
        _row.push_back(candidates[static_cast<size_t>(pick)]);
    }
    std::string order;
    for (const auto& card : _row) {
        order += (order.empty() ? "" : ", ") + std::to_string(card->GetGameObject().SiblingIndex());
    }
    // The cards by their place on the screen: what a scenario taps back.
    Engine::Log::Info("Sound row game row: " + order, this);
    UpdateScore(_cardsInRow);
    StartCoroutine(DotUpdateTask());
    StartCoroutine(RowDisplayTask());
}

// Called at the start of a round, so a row counts by its length when shown, not when tapped back.
// The member pointer tells the shared helper which record belongs to this game.
void SoundRowGame::UpdateScore(int score) {
    CardDeal::ShowScore(dataService.Get(), &Velvik::Core::Services::IternalData::RowGameRecord,
                        highScore.Get(), currentScore.Get(), score);
}

// Shows the row and is the one place that lowers the block. With a delay of 0.6 s, a row of three
// pulses at 1.1, 1.7 and 2.3 s, and taps are let in right after the last pulse is started.
Engine::Task SoundRowGame::RowDisplayTask() {
    if (Engine::GameObject* block = raycastBlock.Get()) {
        block->SetActive(true);
    }
    co_await Engine::Seconds(0.5);
    // A copy: a row that starts meanwhile does not change the one on show.
    const std::vector<Engine::Handle<RowGameCard>> row = _row;
    for (const auto& card : row) {
        co_await Engine::Seconds(cardPulseDelay);
        if (card) {
            card->PulseAnim();
        }
    }
    if (Engine::GameObject* block = raycastBlock.Get()) {
        block->SetActive(false);
    }
}

// An index without a dot is ignored, so a tap still counts when its dot has not been made. The
// colour tween runs alongside the shrink, and the growth back to full size starts only when the
// shrink is done.
void SoundRowGame::PulseDot(size_t index, Engine::Color color) {
    if (index >= _dots.size()) {
        return;
    }
    Engine::Image* image = _dots[index].Get();
    Engine::Transform* root = DotRoot(image);
    if (!image || !root) {
        return;
    }
    Engine::Tweens()
        .To([image] { return image->GetColor(); }, [image](Engine::Color c) { image->SetColor(c); },
            color, 0.1f)
        .SetTarget(image);
    ScaleTo(root, 0.8f, 0.1f, Engine::Easing::Default,
            [root] { ScaleTo(root, 1.0f, 0.1f, Engine::Ease::OutBack); });
}

// Going from two dots to three dims the old ones 0.1 s apart and then grows one new dot. Going
// from five to two removes three from the end and then dims the rest from last to first. Equal
// numbers take the second branch, where nothing is removed.
Engine::Task SoundRowGame::DotUpdateTask() {
    co_await Engine::Seconds(0.25);
    Engine::RectTransform* parent = dotsHolder.Get();
    if (!parent) {
        co_return;
    }
    if (static_cast<int>(_dots.size()) < _cardsInRow) {
        for (size_t i = 0; i < _dots.size(); ++i) {
            PulseDot(i, dotDisabled);
            co_await Engine::Seconds(0.1);
        }
        while (static_cast<int>(_dots.size()) < _cardsInRow) {
            Engine::GameObject* made =
                Engine::Prefab::Instantiate(*dot.Get(), &parent->GetGameObject());
            Engine::GameObject* picture = made && made->ChildCount() > 0 ? made->Child(0) : nullptr;
            Engine::Image* image = picture ? picture->GetComponent<Engine::Image>() : nullptr;
            if (!image) {
                Engine::Log::Error(
                    "Sound row game: the dot template has no image in its first child", this);
                // A dot without a picture is removed again and the task ends, since trying on
                // would fail the same way and never fill the row.
                if (made) {
                    Engine::Destroy(made);
                }
                co_return;
            }
            _dots.emplace_back(image);
            image->SetColor(dotDisabled);
            Engine::Transform* root = &made->GetTransform();
            root->SetLocalScale({0.8f, 0.8f, 0.8f});
            ScaleTo(root, 1.0f, 0.2f, Engine::Ease::OutBack);
            co_await Engine::Seconds(0.2);
        }
    } else {
        while (static_cast<int>(_dots.size()) > _cardsInRow) {
            Engine::Transform* root = DotRoot(_dots.back().Get());
            if (root) {
                ScaleTo(root, 0.8f, 0.1f, Engine::Easing::Default);
            }
            co_await Engine::Seconds(0.1);
            // The root is looked up again after the wait, because the dot may have been destroyed
            // meanwhile. The entry is dropped in either case, so the loop always gets shorter.
            if (Engine::Transform* last = DotRoot(_dots.back().Get())) {
                Engine::Destroy(&last->GetGameObject());
            }
            _dots.pop_back();
        }
        // Tests before it decrements, which lets an unsigned index count down to 0: two dots are
        // visited as 1, then 0.
        for (size_t i = _dots.size(); i-- > 0;) {
            PulseDot(i, dotDisabled);
            co_await Engine::Seconds(0.1);
        }
    }
}

void SoundRowGame::OnCardClicked(RowGameCard* card) {
    if (!card || _currentCard >= static_cast<int>(_row.size())) {
        return;
    }
    // Compares by position, not by membership: in a row A, B, A, tapping A second is wrong
    // although A is in the row.
    if (_row[static_cast<size_t>(_currentCard)].Get() != card) {
        card->FailAnimation();
        RowFailed();
        return;
    }
    // The dot is pulsed before the counter moves on, as both use the index of the card just
    // tapped.
    PulseDot(static_cast<size_t>(_currentCard), dotEnabled);
    ++_currentCard;
    card->PlaySound();
    card->SuccessAnimation();
    if (_currentCard == static_cast<int>(_row.size())) {
        RowCompleted();
    }
}

void SoundRowGame::RowCompleted() {
    // Blocks taps at once, before the next row is drawn; RowDisplayTask lifts the block after
    // showing it.
    if (Engine::GameObject* block = raycastBlock.Get()) {
        block->SetActive(true);
    }
    // Must come before StartGame, which reads the length for the row, the score and the dots.
    ++_cardsInRow;
    if (auto* sounds = soundService.Get()) {
        sounds->PlayRandomFromSoundPack(SoundType::HitRowGameWin, false);
    }
    StartGame();
}

void SoundRowGame::RowFailed() {
    if (Engine::GameObject* block = raycastBlock.Get()) {
        block->SetActive(true);
    }
    // The same starting length as the member's initial value in the header; change both together.
    _cardsInRow = 2;
    StartGame();
    if (auto* sounds = soundService.Get()) {
        sounds->PlayRandomFromSoundPack(SoundType::RowGameFail, false);
    }
}

}  // namespace Gigglewick
