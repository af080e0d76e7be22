/*
 * Runs the choice between continuing a failed run and giving it up. Opening copies the game and
 * its data out of the arguments, wires both buttons and starts a countdown that keeps the skip
 * button hidden. A rewarded video leads to the play screen, skip and the back key lead to the fail
 * screen, and both routes pass on the same game. The button handlers share `_interactable`: a tap
 * clears it, and a failed video sets it again.
 */
#include "games/RhythmExtraLife.h"

#include <string>

#include "catalogue/IRewardedVideoShower.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmFail.h"
#include "games/RhythmGame.h"
#include "games/RhythmPlay.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(RhythmExtraLife)

RhythmExtraLife::RhythmExtraLifeScreenOpenProperties::RhythmExtraLifeScreenOpenProperties(
    RhythmGame* game, RhythmGamesConfig::RhythmData data)
    : ScreenOpenProperties(UIScreenType::RhythmExtraLife), Game(game), Data(std::move(data)) {}

void RhythmExtraLife::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("heartIcon", heartIcon);
    v.Field("timeText", timeText);
    v.Field("rewardButton", rewardButton);
    v.Field("skipButton", skipButton);
    v.Field("secondsToShowSkip", secondsToShowSkip);
    v.Inject("_uiService", &RhythmExtraLife::_uiService);
}

void RhythmExtraLife::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    // Arguments of another type leave `_game` empty, and the reward callback then opens nothing.
    if (auto* props = dynamic_cast<RhythmExtraLifeScreenOpenProperties*>(args.get())) {
        _game = props->Game;
        _data = props->Data;
    }
    if (Engine::Button* reward = rewardButton.Get()) {
        reward->onClick.Add(this, [this] { OnRewardClicked(); });
    }
    if (Engine::Button* skip = skipButton.Get()) {
        skip->onClick.Add(this, [this] { OnSkipClicked(); });
    }
    StartCoroutine(SkipCountdown());
}

// With `secondsToShowSkip` at 3 the label reads 3 at once, then 2, 1 and blank after successive
// one-second waits, and skip appears as the third wait ends. At zero or below the loop is passed
// over, so skip is hidden and shown again without a wait. A missing heart stops the label's
// updates but not the countdown.
Engine::Task RhythmExtraLife::SkipCountdown() {
    if (Engine::Button* skip = skipButton.Get()) {
        skip->GetGameObject().SetActive(false);
    }
    if (Engine::TextLabel* time = timeText.Get()) {
        time->SetText(std::to_string(secondsToShowSkip));
    }
    int i = secondsToShowSkip;
    while (i > 0) {
        co_await Engine::Seconds(1);
        if (Engine::RectTransform* heart = heartIcon.Get()) {
            // The tween runs on after this step, so it holds handles and checks them when it
            // fires; the heart or label may be gone by then.
            Engine::Handle<Engine::RectTransform> h(heart);
            Engine::Handle<Engine::TextLabel> text = timeText;
            auto scale = [h](float s) {
                if (auto* r = h.Get()) {
                    r->SetLocalScale({s, s, s});
                }
            };
            // The count shown is the one after this step: i drops right after the tween starts.
            const int shown = i - 1;
            // One heartbeat: shrink to 0.8 in 0.1 s, change the number at the smallest point, then
            // spring back in 0.25 s. Together that is 0.35 s, well within the one-second step, so
            // beats don't overlap.
            Engine::Tweens()
                .To([h] { return h ? h->LocalScale().x : 1.0f; }, scale, 0.8f, 0.1f)
                .SetTarget(heart)
                .OnComplete([h, text, scale, shown] {
                    if (auto* t = text.Get()) {
                        t->SetText(shown > 0 ? std::to_string(shown) : std::string());
                    }
                    if (auto* r = h.Get()) {
                        Engine::Tweens()
                            .To([h] { return h ? h->LocalScale().x : 0.8f; }, scale, 1.0f, 0.25f)
                            .SetEase(Engine::Ease::OutBack)
                            .SetTarget(r);
                    }
                });
        }
        --i;
    }
    if (Engine::Button* skip = skipButton.Get()) {
        skip->GetGameObject().SetActive(true);
    }
}

void RhythmExtraLife::OnRewardClicked() {
    IRewardedVideoShower* ads = IRewardedVideoShower::Instance();
    if (!ads || !_interactable) {
        return;
    }
    // Cleared before the video starts, so further taps on reward or skip are ignored while it
    // runs. With no video shower the method has already returned, which leaves skip usable.
    _interactable = false;
    Engine::Handle<RhythmExtraLife> self(this);
    ads->ShowRewardedVideo(
        [] {},
        [self] {
            RhythmExtraLife* screen = self.Get();
            auto* ui = screen ? screen->_uiService.Get() : nullptr;
            // The back key may have sent the player to the fail screen while the video ran; a late
            // reward must not open the play screen after that.
            if (!ui || !screen->_game || screen->IsClosing()) {
                return;
            }
            ui->Screens().OpenScreen(
                std::make_shared<RhythmPlay::RhythmPlayScreenOpenProperties>(screen->_game.Get()),
                true, true);
        },
        [self] {
            RhythmExtraLife* screen = self.Get();
            if (!screen) {
                return;
            }
            // Both buttons work again, so the player can retry the video or skip.
            screen->_interactable = true;
            if (auto* ui = screen->_uiService.Get()) {
                ui->Toasts().ShowToast(
                    ProjectConstants::UIToastType::Info,
                    DTools::DLocalizationManager::Instance().GetLocalText("video_failed"));
            }
        },
        nullptr);
}

void RhythmExtraLife::OnSkipClicked() {
    if (!_interactable) {
        return;
    }
    _interactable = false;
    OpenFail();
}

void RhythmExtraLife::OnDeviceBackButton() {
    if (IsClosing()) {
        return;
    }
    // This path doesn't test the flag, but clears it so that later button taps are ignored.
    _interactable = false;
    OpenFail();
}

void RhythmExtraLife::OpenFail() {
    if (auto* ui = _uiService.Get()) {
        ui->Screens().OpenScreen(
            std::make_shared<RhythmFail::RhythmFailScreenOpenProperties>(_game.Get()), true, true);
    }
}

}  // namespace Gigglewick
