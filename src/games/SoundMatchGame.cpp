/*
 * Deals pairs of cards, judges each turn some time after a card opens and reopens the screen for a
 * new deal once every set is found. BuildCards wires two callbacks into each card: one reports
 * animation starts and ends and steers the blocking panel, the other starts a JudgeTurn task. That
 * task plays the card's sound, waits, adds the card to _openedCards and then leads to StepFailed,
 * StepWin or GameWin. The opened list and the count of cards still to find are shared by
 * overlapping tasks, so they are touched only after the waits. One audio source is kept, so a new
 * sound cuts off the last.
 */
#include "games/SoundMatchGame.h"

#include <algorithm>
#include <cmath>

#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "games/CardDeal.h"
#include "games/CategoryUsers.h"
#include "games/MatchGameCard.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::SoundType;
using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(SoundMatchGame)

namespace {
// Each wait of a turn is its duration in whole milliseconds of real time.
Engine::WaitAwaiter<Engine::WaitKind::RealSeconds> Milliseconds(float seconds) {
    // Truncates instead of rounding: 0.4567 s becomes 456 ms, and anything under a millisecond
    // becomes no wait at all.
    return Engine::RealSeconds(std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0);
}
}  // namespace

void SoundMatchGame::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("cardPairs", cardPairs);
    v.Field("cardsInPair", cardsInPair);
    v.Field("loadingDuration", loadingDuration);
    v.Field("animDuration", animDuration);
    v.Field("winAnimDuration", winAnimDuration);
    v.Field("animEndDelay", animEndDelay);
    v.Field("disableLoadingDuration", disableLoadingDuration);
    v.Field("blockRaycastPanel", blockRaycastPanel);
    v.Field("cardsHolder", cardsHolder);
    v.Field("matchGameCard", matchGameCard);
    v.Field("soundsConfig", soundsConfig);
    v.Field("loadingPanel", loadingPanel);
    v.Inject("_uiService", &SoundMatchGame::_uiService);
    v.Inject("_soundService", &SoundMatchGame::_soundService);
}

// Injection comes before the deal, because the cards' callbacks end in PlaySound, which stays
// silent without a sound service.
void SoundMatchGame::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    BuildCards();
}

// Resets the turn state but not _soundGroups: its entries still owe a Release, which OnDestroy
// pays once for each Acquire.
void SoundMatchGame::BuildCards() {
    _openedCards.clear();
    _cardsInAnim.clear();
    _allCards.clear();
    _cardsToOpen = cardPairs * cardsInPair;
    Engine::RectTransform* holder = cardsHolder.Get();
    SoundsHolder* catalogue = soundsConfig.Get();
    if (!holder || !catalogue || !matchGameCard) {
        Engine::Log::Error("Sound match game: no card holder, catalogue or card template", this);
        return;
    }
    CardDeal::ClearChildren(*holder);

    auto candidates =
        CardDeal::Candidates(*catalogue, [](const SoundsHolder::SoundCategory& category) {
            return !category.SpriteIcon().key.empty();
        });
    std::vector<std::shared_ptr<SoundsHolder::Sound>> sounds;
    // Stops early when the candidates run out, so a small catalogue yields fewer sounds than
    // cardPairs.
    for (int i = 0; i < cardPairs && !candidates.empty(); ++i) {
        auto category = CardDeal::TakeRandom(candidates);
        _soundGroups.push_back(category);
        CategoryUsers::Acquire(category);
        const int index = Engine::Random::Shared().Range(0, category->SoundsCount());
        // The load is asked for before Sounds() is read, and the index is checked against the list
        // again, so a category without that entry adds no cards.
        category->LoadSoundByIndex(index);
        if (category->Sounds() && index < static_cast<int>(category->Sounds()->size())) {
            sounds.push_back((*category->Sounds())[static_cast<size_t>(index)]);
        }
    }

    Engine::Handle<SoundMatchGame> self(this);
    std::vector<MatchGameCard*> cards;
    for (const auto& sound : sounds) {
        for (int n = 0; n < cardsInPair; ++n) {
            MatchGameCard* card = CardDeal::MakeCard<MatchGameCard>(
                *matchGameCard.Get(), *holder,
                "Sound match game: the card template has no MatchGameCard", this);
            if (!card) {
                continue;
            }
            MatchGameCard::MatchGameCardOptions options;
            options.animDuration = animDuration;
            options.winAnimDuration = winAnimDuration;
            options.animEndDelay = animEndDelay;
            options.sound = sound;
            // The callbacks hold a handle rather than a bare this, so a card that outlives the
            // screen calls nothing.
            options.cardOpened = [self](MatchGameCard* c) {
                if (self) {
                    self->OnCardOpened(c);
                }
            };
            options.animPlay = [self](MatchGameCard* c, bool playing) {
                if (self) {
                    self->OnCardAnimPlay(c, playing);
                }
            };
            card->Build(std::move(options));
            cards.push_back(card);
            // Added once per card, so two cards with one sound give two calls when its clip is
            // set. The first clip to arrive already starts the loading panel's fade; the others
            // are not waited for.
            sound->EventClipSet.Add(this, [this] { OnSoundLoaded(); });
        }
    }

    const int count = static_cast<int>(cards.size());
    for (int i = 0; i < count; ++i) {
        const int j = Engine::Random::Shared().Range(0, count);
        if (j != i) {
            std::swap(cards[static_cast<size_t>(i)], cards[static_cast<size_t>(j)]);
        }
    }
    std::string deal;
    for (MatchGameCard* card : cards) {
        // Moving each card to the end in turn makes the sibling order equal the shuffled order.
        // _allCards is filled in the same pass and so follows the places on the screen.
        card->GetGameObject().SetAsLastSibling();
        card->GetTransform().SetLocalScale({1, 1, 1});
        _allCards.emplace_back(card);
        deal += (deal.empty() ? "" : ", ") + card->Sound()->AssetKey();
    }
    // Which card holds which sound, in their order on the screen: what a scenario taps.
    Engine::Log::Info("Sound match game dealt: " + deal, this);
    if (Engine::GameObject* panel = blockRaycastPanel.Get()) {
        panel->SetActive(false);
    }
}

void SoundMatchGame::OnSoundLoaded() {
    DisableLoading();
}

void SoundMatchGame::DisableLoading() {
    if (Engine::GameObject* panel = blockRaycastPanel.Get()) {
        panel->SetActive(false);
    }
    Engine::CanvasGroup* group = loadingPanel.Get();
    if (!group) {
        return;
    }
    // Fades from whatever alpha the panel has now, so a repeated call carries on from there. The
    // object is switched off only at the end, or the fade would not be seen.
    Engine::Tweens()
        .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
            disableLoadingDuration)
        .SetTarget(group)
        .OnComplete([group] { group->GetGameObject().SetActive(false); });
}

// Keeps each card at most once in _cardsInAnim, so repeated reports do not inflate the count. The
// panel then blocks taps while opened and moving cards together reach cardsInPair: with two per
// set, one open card plus one turning card is enough.
void SoundMatchGame::OnCardAnimPlay(MatchGameCard* card, bool playing) {
    Engine::Handle<MatchGameCard> handle(card);
    auto it = std::find(_cardsInAnim.begin(), _cardsInAnim.end(), handle);
    if (playing && it == _cardsInAnim.end()) {
        _cardsInAnim.push_back(handle);
    } else if (!playing && it != _cardsInAnim.end()) {
        _cardsInAnim.erase(it);
    }
    if (Engine::GameObject* panel = blockRaycastPanel.Get()) {
        const size_t busy = _openedCards.size() + _cardsInAnim.size();
        panel->SetActive(static_cast<int>(busy) >= cardsInPair);
    }
}

void SoundMatchGame::OnCardOpened(MatchGameCard* card) {
    Engine::Runtime::Current().Spawn(
        JudgeTurn(Engine::Handle<SoundMatchGame>(this), Engine::Handle<MatchGameCard>(card)));
}

// Runs once per opened card. With the defaults the sound starts after 0.4 s and the judgement
// falls 0.8 s later, so a card joins _openedCards about 1.2 s after it opened. The durations are
// copied first, as the screen may be gone after a wait.
Engine::Task SoundMatchGame::JudgeTurn(Engine::Handle<SoundMatchGame> game,
                                       Engine::Handle<MatchGameCard> card) {
    const float animDuration = game->animDuration;
    const float animEndDelay = game->animEndDelay;
    co_await Milliseconds(animDuration);
    if (!game || !card) {
        co_return;
    }
    game->PlaySound(card->Sound());
    co_await Milliseconds(animEndDelay);
    if (!game || !card) {
        co_return;
    }
    SoundMatchGame& g = *game.Get();
    if (g._openedCards.empty()) {
        g._openedCards.push_back(card);
        co_return;
    }
    g._openedCards.push_back(card);
    const MatchGameCard* first = g._openedCards.front().Get();
    // Sounds are compared by pointer, which works because BuildCards gives all cards of a set the
    // same object. Comparing with the first card is enough, since a mismatch ends the turn at
    // once. With three per set, a wrong third card closes the two matching ones as well.
    if (!first || first->Sound() != card->Sound()) {
        g.StepFailed();
        co_return;
    }
    if (static_cast<int>(g._openedCards.size()) == g.cardsInPair) {
        // Six pairs of two start at 12, each set takes off 2, and the sixth brings the count to 0.
        // The last set goes to GameWin instead of StepWin, so only one positive sound is started.
        g._cardsToOpen -= g.cardsInPair;
        if (g._cardsToOpen <= 0) {
            Engine::Runtime::Current().Spawn(GameWin(game, g.animDuration));
        } else {
            g.StepWin();
        }
    }
}

void SoundMatchGame::StepWin() {
    for (const auto& card : _openedCards) {
        if (card) {
            card->PlayWinAnim({});
        }
    }
    // Emptying the list makes the next judged card the first of a new turn.
    _openedCards.clear();
    PlaySound(SoundType::MatchGamePositive);
}

void SoundMatchGame::StepFailed() {
    for (const auto& card : _openedCards) {
        if (card) {
            Engine::Log::Info("Close Card", card.Get());
            card->Close({});
        }
    }
    _openedCards.clear();
    PlaySound(SoundType::MatchGameNegative);
}

// _openedCards still holds the last set here, so any animation report during the win keeps the
// blocking panel up. The values needed later are copied before the waits, which with the defaults
// last 0.4 + 0.5 = 0.9 s.
Engine::Task SoundMatchGame::GameWin(Engine::Handle<SoundMatchGame> game, float duration) {
    if (!game) {
        co_return;
    }
    for (const auto& card : game->_allCards) {
        if (card) {
            card->PlayWinAnim({});
        }
    }
    game->PlaySound(SoundType::MatchGamePositive);
    const float winAnimDuration = game->winAnimDuration;
    const float loading = game->loadingDuration;
    Engine::Handle<UIService> ui = game->_uiService;
    co_await Milliseconds(duration);
    co_await Milliseconds(winAnimDuration);
    // Left by the back key meanwhile: no new game behind the user's back.
    if (!game || game->IsClosing() || !ui) {
        co_return;
    }
    CardDeal::OpenNextDeal(ui, loading, [] {
        return std::make_shared<ScreenOpenProperties>(UIScreenType::SoundMatchGame);
    });
}

// Destroys the whole object that carries the source, not just the playback, and then clears the
// handle so that a second call does nothing.
void SoundMatchGame::StopCurrentSound() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        Engine::Destroy(&source->GetGameObject());
    }
    _audioSource = {};
}

// The old sound stops even when the new one has no clip yet, in which case the turn goes on in
// silence.
void SoundMatchGame::PlaySound(const std::shared_ptr<SoundsHolder::Sound>& sound) {
    StopCurrentSound();
    if (auto* sounds = _soundService.Get(); sounds && sound && sound->Clip()) {
        _audioSource = sounds->PlayClip(sound->Clip(), false);
    }
}

void SoundMatchGame::PlaySound(SoundType kind) {
    StopCurrentSound();
    if (auto* sounds = _soundService.Get()) {
        _audioSource = sounds->PlayRandomFromSoundPack(kind, false);
    }
}

void SoundMatchGame::OnDestroy() {
    for (const auto& category : _soundGroups) {
        CategoryUsers::Release(category);
    }
    _soundGroups.clear();
    StopCurrentSound();
}

}  // namespace Gigglewick
