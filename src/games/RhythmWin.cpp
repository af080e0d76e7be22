/*
 * Shows a won run's score, sweeps a multiplier roulette and books the points before returning to
 * the menu. OnOpen copies the score and track id out of the game, then starts the tween that feeds
 * SetRoulette. The rewarded video, the skip button and the back key each end in SetScore followed
 * by OpenMenu. _interactable gates the two buttons, while _booked is what the back key and the
 * video's success callback check.
 */
#include "games/RhythmWin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/IRewardedVideoShower.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmGame.h"
#include "gameservices/GameServiceManager.h"
#include "gameservices/LeaderboardNames.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(RhythmWin)

namespace {

std::string Local(const char* key) {
    return DTools::DLocalizationManager::Instance().GetLocalText(key);
}

}  // namespace

RhythmWin::RhythmWinScreenOpenProperties::RhythmWinScreenOpenProperties(RhythmGame* game)
    : ScreenOpenProperties(UIScreenType::RhythmWin), Game(game) {}

void RhythmWin::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("buttonSkipShowDelay", buttonSkipShowDelay);
    v.Field("buttonRewarded", buttonRewarded);
    v.Field("buttonSkip", buttonSkip);
    v.Field("buttonRewardText", buttonRewardText);
    v.Field("scoreText", scoreText);
    v.Field("recordText", recordText);
    v.Field("rouletteCycleDuration", rouletteCycleDuration);
    v.Field("rouletteArrow", rouletteArrow);
    v.Field("rouletteCurve", rouletteCurve);
    v.Inject("_uiService", &RhythmWin::_uiService);
    v.Inject("_dataService", &RhythmWin::_dataService);
}

void RhythmWin::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (auto* props = dynamic_cast<RhythmWinScreenOpenProperties*>(args.get())) {
        _game = props->Game;
    }
    RhythmGame* game = _game.Get();
    if (!game) {
        // Reopened after its points were booked: there is nothing left to take.
        _interactable = false;
        _booked = true;
        Engine::Log::Warning("Rhythm win: the run is gone", this);
        return;
    }
    // Kept, so the booking still knows the run while the game object goes away.
    _score = game->Score();
    _trackId = game->Data().id;

    if (Engine::Button* skip = buttonSkip.Get()) {
        // Hidden at first; ShowSkipLater brings it back after buttonSkipShowDelay seconds.
        skip->GetGameObject().SetActive(false);
        skip->onClick.Add(this, [this] { OnSkipClicked(); });
    }
    if (Engine::Button* rewarded = buttonRewarded.Get()) {
        rewarded->onClick.Add(this, [this] { OnRewardedClicked(); });
    }
    StartCoroutine(ShowSkipLater());

    int record = 0;
    if (auto* data = _dataService.Get(); data && _trackId >= 0) {
        const auto& tracks = data->Data().TrackDatas;
        // The saved list grows only when points are booked, so a track beyond its end has no entry
        // yet and shows a record of 0.
        if (static_cast<size_t>(_trackId) < tracks.size()) {
            record = tracks[static_cast<size_t>(_trackId)].Record;
        }
    }
    if (Engine::TextLabel* score = scoreText.Get()) {
        score->SetText(Local("game_score") + std::to_string(_score));
    }
    if (Engine::TextLabel* text = recordText.Get()) {
        text->SetText(Local("game_record") + std::to_string(record));
    }

    SetRoulette(0);
    Engine::Handle<RhythmWin> self(this);
    // Sweeps from 0 to 1 and back without end, each way taking rouletteCycleDuration. The screen
    // is set as target so that Kill(Id()) can stop the sweep.
    Engine::Tweens()
        .FromTo(
            [self](float v) {
                if (self) {
                    self->SetRoulette(v);
                }
            },
            0.0f, 1.0f, rouletteCycleDuration)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetTarget(this);
}

Engine::Task RhythmWin::ShowSkipLater() {
    co_await Engine::Seconds(buttonSkipShowDelay);
    if (Engine::Button* skip = buttonSkip.Get()) {
        skip->GetGameObject().SetActive(true);
    }
}

// Keys must be in ascending position, since the search stops at the first key at or beyond v. With
// keys (0, 1) and (0.5, 3), v = 0.25 lies halfway and gives 2. Before the first key and after the
// last the end values hold.
float RhythmWin::Curve(float v) const {
    if (rouletteCurve.empty()) {
        return 1;
    }
    if (v <= rouletteCurve.front().x) {
        return rouletteCurve.front().y;
    }
    for (size_t i = 1; i < rouletteCurve.size(); ++i) {
        const Engine::Vector2 k0 = rouletteCurve[i - 1];
        const Engine::Vector2 k1 = rouletteCurve[i];
        if (v <= k1.x) {
            const float span = k1.x - k0.x;
            return span > 0 ? k0.y + (k1.y - k0.y) * ((v - k0.x) / span) : k1.y;
        }
    }
    return rouletteCurve.back().y;
}

int RhythmWin::RunScore() const {
    return _score;
}

int RhythmWin::OfferedPoints(float value) const {
    // Rounded down before multiplying, so a score of 40 at 2.9 offers 80, not 116. A curve value
    // from 0 up to just under 1 offers nothing.
    return RunScore() * static_cast<int>(std::floor(Curve(value)));
}

void RhythmWin::SetRoulette(float v) {
    // Kept so that a click is paid by the same value the arrow and the button text show.
    _rouletteValue = v;
    if (Engine::RectTransform* arrow = rouletteArrow.Get()) {
        arrow->SetAnchors({v, 1}, {v, 1});
    }
    if (Engine::TextLabel* text = buttonRewardText.Get()) {
        text->SetText(Local("rhythm_win_complete") + " " + std::to_string(OfferedPoints(v)));
    }
}

void RhythmWin::OnRewardedClicked() {
    // Fixed at the click: the roulette goes on turning while the video plays.
    const int points = OfferedPoints(_rouletteValue);
    IRewardedVideoShower* ads = IRewardedVideoShower::Instance();
    if (!ads || !_interactable) {
        return;
    }
    // Blocks a second click and the skip button while the video is up. The back key does not look
    // at this flag.
    _interactable = false;
    Engine::Handle<RhythmWin> self(this);
    ads->ShowRewardedVideo([] {},
                           [self, points] {
                               RhythmWin* screen = self.Get();
                               // The back key may have booked the plain score while the video was
                               // playing; paying here as well would count the run twice.
                               if (!screen || screen->_booked) {
                                   return;
                               }
                               screen->SetScore(points);
                               screen->OpenMenu();
                           },
                           [self] {
                               RhythmWin* screen = self.Get();
                               if (!screen) {
                                   return;
                               }
                               // No points were booked on this path, so the buttons work again and
                               // the player can retry or skip.
                               screen->_interactable = true;
                               if (auto* ui = screen->_uiService.Get()) {
                                   ui->Toasts().ShowToast(ProjectConstants::UIToastType::Info,
                                                          Local("video_failed"));
                               }
                           },
                           nullptr);
}

void RhythmWin::OnSkipClicked() {
    if (!_interactable) {
        return;
    }
    _interactable = false;
    // Stops the roulette, whose tween has this screen as its target.
    Engine::Tweens().Kill(Id());
    SetScore(RunScore());
    OpenMenu();
}

void RhythmWin::OnDeviceBackButton() {
    // Tests _booked rather than _interactable, so the key still works while a video is pending.
    // The closing check keeps a repeated press from booking again.
    if (_booked || IsClosing()) {
        return;
    }
    _interactable = false;
    Engine::Tweens().Kill(Id());
    SetScore(RunScore());
    OpenMenu();
}

void RhythmWin::SetScore(int points) {
    // Set ahead of the early return, so the run counts as settled even when there is no data
    // service or track id to save to.
    _booked = true;
    auto* service = _dataService.Get();
    if (!service || _trackId < 0) {
        return;
    }
    auto& data = service->Data();
    // Makes room for the id: booking track 4 in a list of 2 grows it to 5 entries, the ones
    // between holding default values.
    if (data.TrackDatas.size() <= static_cast<size_t>(_trackId)) {
        data.TrackDatas.resize(static_cast<size_t>(_trackId) + 1);
    }
    auto& track = data.TrackDatas[static_cast<size_t>(_trackId)];
    track.Score += points;
    data.RhythmTotalScore += points;
    // Compares the points as booked, multiplier included: a run of 40 taken at 3 sets a record of
    // 120 if the old one was lower.
    track.Record = std::max(track.Record, points);
    // The leaderboard gets the running total over the booked rhythm runs, not this run's points.
    GameServices::GameServiceManager::Ensure()->ReportScore(
        GameServices::LeaderboardNames::Main, data.RhythmTotalScore, [](bool ok) {
            Engine::Log::Info(std::string("Report progress is ") + (ok ? "success" : "failed!"));
        });
}

void RhythmWin::OpenMenu() {
    if (auto* ui = _uiService.Get()) {
        ui->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::RhythmMenu),
                                 true, true);
    }
    // The game object lives outside this screen, so closing the screen would not remove it. It
    // goes last, after the points are booked and the menu is requested.
    if (RhythmGame* game = _game.Get()) {
        Engine::Destroy(&game->GetGameObject());
    }
}

}  // namespace Gigglewick
