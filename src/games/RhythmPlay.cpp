/*
 * Connects a run of the rhythm game to its screen: it creates the game or takes over a failed one,
 * passes drags to it and shows its score, progress and combos. The game reports back through two
 * callbacks for the end of the run and two events for readiness and combos. It is held by handle
 * and not owned as a child, so it can pass on to the next screen when this one closes. A new run
 * that fails leads to the extra-life screen, a continued one straight to the fail screen. Leaving
 * with Back destroys the game.
 */
#include "games/RhythmPlay.h"

#include <string>

#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmExtraLife.h"
#include "games/RhythmFail.h"
#include "games/RhythmFieldView.h"
#include "games/RhythmGame.h"
#include "games/RhythmWin.h"
#include "localization/DLocalizationManager.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(RhythmPlay)

RhythmPlay::RhythmPlayScreenOpenProperties::RhythmPlayScreenOpenProperties(
    RhythmGamesConfig::RhythmData data)
    : ScreenOpenProperties(UIScreenType::RhythmPlay), Data(std::move(data)) {}

// Leaves Data unset, which is how the opening tells a continued run from a new one.
RhythmPlay::RhythmPlayScreenOpenProperties::RhythmPlayScreenOpenProperties(RhythmGame* game)
    : ScreenOpenProperties(UIScreenType::RhythmPlay), Game(game) {}

void RhythmPlay::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("gameTemplate", gameTemplate);
    v.Field("fieldView", fieldView);
    v.Field("scoreCounter", scoreCounter);
    v.Field("progressSlider", progressSlider);
    v.Field("buttonBack", buttonBack);
    v.Field("loadingFeedback", loadingFeedback);
    v.Field("winScreenOpenDelay", winScreenOpenDelay);
    v.Field("comboUiDuration", comboUiDuration);
    v.Field("comboUi", comboUi);
    v.Field("comboUiColors", comboUiColors);
    v.Field("tutorialHandMoveDuration", tutorialHandMoveDuration);
    v.Field("tutorialUiRoot", tutorialUiRoot);
    v.Field("tutorialHand", tutorialHand);
    v.Inject("_uiService", &RhythmPlay::_uiService);
}

// Track data in the arguments takes precedence and starts a new run; otherwise the game handle is
// tried. When neither gives a game, the opening ends early and the screen has no game, a case the
// other methods check for.
void RhythmPlay::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    auto* props = dynamic_cast<RhythmPlayScreenOpenProperties*>(args.get());
    if (!props) {
        return;
    }
    // The game can outlive this screen, so its callbacks hold a handle and do nothing once the
    // screen is gone.
    Engine::Handle<RhythmPlay> self(this);
    auto onWin = [self] {
        if (self) {
            self->OnGameWin();
        }
    };
    auto onFail = [self] {
        if (self) {
            self->OnGameFail();
        }
    };
    RhythmGame* game = nullptr;
    if (props->Data) {
        _data = *props->Data;
        // Grants one extra life per run: the continued branch below clears the flag, so a second
        // failure cannot offer another.
        _showExtraLife = true;
        // Instantiated without a parent, so closing this screen does not take the game with it.
        Engine::GameObject* object =
            gameTemplate ? Engine::Prefab::Instantiate(*gameTemplate.Get(), nullptr) : nullptr;
        game = object ? object->GetComponent<RhythmGame>() : nullptr;
        if (!game) {
            Engine::Log::Error("Rhythm play: the game template has no RhythmGame", this);
            // The object has no parent that would clean it up, so a useless instance is removed
            // here.
            if (object) {
                Engine::Destroy(object);
            }
            return;
        }
        _gameInstance = game;
        game->Build(_data, onWin, onFail);
    } else if ((game = props->Game.Get())) {
        _gameInstance = game;
        _data = game->Data();
        _showExtraLife = false;
        game->BuildExtraLife(onWin, onFail);
    } else {
        // Reopened after its run ended: nothing to continue.
        Engine::Log::Warning("Rhythm play: the run to continue is gone", this);
        return;
    }

    if (RhythmFieldView* view = fieldView.Get()) {
        view->SetGame(game);
    }

    if (Engine::RectTransform* hand = tutorialHand.Get()) {
        Engine::Handle<Engine::RectTransform> h(hand);
        // Sweeps the hand between 10% and 90% of its parent's width. Both anchors get the same x,
        // and each keeps its own y. The loop is endless, so the target is set to let the first
        // drag stop it.
        Engine::Tweens()
            .FromTo(
                [h](float x) {
                    if (auto* r = h.Get()) {
                        r->SetAnchorMin({x, r->AnchorMin().y});
                        r->SetAnchorMax({x, r->AnchorMax().y});
                    }
                },
                0.1f, 0.9f, tutorialHandMoveDuration)
            .SetEase(Engine::Ease::InOutCubic)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetTarget(hand);
    }

    // Both listeners capture a bare `this`; registering them under this owner lets OnDestroy take
    // them off a game that lives on.
    game->EventComboAdded.Add(this, [this] { OnGameComboAdded(); });
    game->EventGameInit.Add(this, [this] { OnGameInit(); });
    if (Engine::Button* back = buttonBack.Get()) {
        back->onClick.Add(this, [this] { Back(); });
    }
    // A continued game is normally ready before the listeners are added and may not raise its
    // event again, so the feedback is played here instead.
    if (game->Inited()) {
        if (auto* feedback = loadingFeedback.Get()) {
            feedback->Play();
        }
    }
}

void RhythmPlay::OnGameInit() {
    if (auto* feedback = loadingFeedback.Get()) {
        feedback->Play();
    }
}

void RhythmPlay::OnInitializePotentialDrag(Engine::PointerEventData& eventData) {
    // Steering follows the finger from its first pixel.
    eventData.useDragThreshold = false;
}

// The first drag also dismisses the tutorial, and its movement still reaches the ball below, so no
// part of the gesture is lost. Drags during closing are dropped.
void RhythmPlay::OnDrag(Engine::PointerEventData& eventData) {
    if (IsClosing()) {
        return;
    }
    if (!_gameStarted) {
        _gameStarted = true;
        if (Engine::RectTransform* hand = tutorialHand.Get()) {
            // The sweep repeats without end, so it has to be killed explicitly.
            Engine::Tweens().Kill(hand->Id());
        }
        if (Engine::CanvasGroup* root = tutorialUiRoot.Get()) {
            Engine::Handle<Engine::CanvasGroup> r(root);
            // Fades from the current alpha to 0 in 0.2 s. The root is deactivated only when the
            // fade completes; doing it at once would hide the fade.
            Engine::Tweens()
                .To([r] { return r ? r->Alpha() : 0.0f; },
                    [r](float a) {
                        if (auto* g = r.Get()) {
                            g->SetAlpha(a);
                        }
                    },
                    0.0f, 0.2f)
                .SetTarget(root)
                .OnComplete([r] {
                    if (auto* g = r.Get()) {
                        g->GetGameObject().SetActive(false);
                    }
                });
        }
    }
    if (RhythmGame* game = _gameInstance.Get()) {
        game->MoveBall(eventData.delta.x);
    }
}

void RhythmPlay::Update() {
    UIScreen::Update();
    RhythmGame* game = _gameInstance.Get();
    if (!game) {
        return;
    }
    if (Engine::TextLabel* score = scoreCounter.Get()) {
        std::string text = std::to_string(game->Score());
        // Compared first, so that the label is set only when the score has changed and not each
        // frame.
        if (score->GetText() != text) {
            score->SetText(std::move(text));
        }
    }
    if (Engine::Slider* slider = progressSlider.Get()) {
        // The value only mirrors the game, so listeners for slider changes are not told.
        slider->SetValueWithoutNotify(game->GetProgress());
    }
}

// Restarts the combo label for each bonus landing the game reports. Earlier steps are killed
// before the text and scale change, otherwise an old shrink could run against the new growth.
void RhythmPlay::OnGameComboAdded() {
    Engine::TextLabel* label = comboUi.Get();
    RhythmGame* game = _gameInstance.Get();
    if (!label || !game) {
        return;
    }
    auto& tweens = Engine::Tweens();
    tweens.Kill(label->Id());
    if (!comboUiColors.empty()) {
        const int count = static_cast<int>(comboUiColors.size());
        // Cycles through the colours: with 3 of them, counter values 0, 1, 2, 3 pick entries 0, 1,
        // 2, 0. The check for an empty list also prevents a division by zero.
        label->SetColor(comboUiColors[static_cast<size_t>(_currentComboUiColor % count)]);
    }
    label->SetText(DTools::DLocalizationManager::Instance().GetLocalText("rhythm_perfect") + "\nx" +
                   std::to_string(game->ComboMultiplier()));
    Engine::Handle<Engine::TextLabel> l(label);
    auto scale = [l](float s) {
        if (auto* t = l.Get()) {
            t->GetTransform().SetLocalScale({s, s, s});
        }
    };
    // Set directly, so the label does not show at its old scale before the first tween step.
    label->GetTransform().SetLocalScale({0, 0, 0});
    const Engine::ObjectId target = label->Id();
    // Three steps, all on the label, so the next combo cancels whatever is left of this one.
    tweens.FromTo(scale, 0.0f, 1.0f, 0.5f)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(target)
        .OnComplete([scale, target, hold = comboUiDuration] {
            // Each step starts the next on completion. A `comboUiDuration` of 1 makes 0.5 s of
            // growth, 1 s of hold and 0.2 s of shrinking, 1.7 s in all.
            Engine::Tweens().Wait(hold).SetTarget(target).OnComplete([scale, target] {
                Engine::Tweens()
                    .FromTo(scale, 1.0f, 0.0f, 0.2f)
                    .SetEase(Engine::Ease::InBack)
                    .SetTarget(target);
            });
        });
    ++_currentComboUiColor;
}

// The win screen opens from a coroutine, so the play field stays in view for the delay.
void RhythmPlay::OnGameWin() {
    StartCoroutine(OpenWinLater());
}

Engine::Task RhythmPlay::OpenWinLater() {
    co_await Engine::Seconds(winScreenOpenDelay);
    // Looked up after the wait, not before: if Back destroyed the game in the meantime, no win
    // screen opens.
    auto* ui = _uiService.Get();
    if (ui && _gameInstance) {
        ui->Screens().OpenScreen(
            std::make_shared<RhythmWin::RhythmWinScreenOpenProperties>(_gameInstance.Get()), true,
            true);
    }
}

// Opens the next screen without a delay and hands it the live game, which the extra-life path
// needs in order to continue the same run.
void RhythmPlay::OnGameFail() {
    auto* ui = _uiService.Get();
    RhythmGame* game = _gameInstance.Get();
    if (!ui || !game) {
        return;
    }
    if (_showExtraLife) {
        ui->Screens().OpenScreen(
            std::make_shared<RhythmExtraLife::RhythmExtraLifeScreenOpenProperties>(game, _data),
            true, true);
    } else {
        ui->Screens().OpenScreen(std::make_shared<RhythmFail::RhythmFailScreenOpenProperties>(game),
                                 true, true);
    }
}

void RhythmPlay::OnDeviceBackButton() {
    Back();
}

// The closing check keeps a second press from acting while the screen is already on its way out.
// The game has to be destroyed explicitly, because it is not part of the screen.
void RhythmPlay::Back() {
    if (IsClosing()) {
        return;
    }
    if (RhythmGame* game = _gameInstance.Get()) {
        Engine::Destroy(&game->GetGameObject());
    }
    if (auto* ui = _uiService.Get()) {
        ui->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::RhythmMenu),
                                 true, true);
    }
}

// Leaves the game itself alive, since a win or fail screen may be using it, and removes only the
// listeners that point to this screen.
void RhythmPlay::OnDestroy() {
    if (RhythmGame* game = _gameInstance.Get()) {
        game->EventComboAdded.RemoveOwner(this);
        game->EventGameInit.RemoveOwner(this);
    }
    UIScreen::OnDestroy();
}

}  // namespace Gigglewick
