/*
 * Shows one track and decides what a click on it does. The unlock state is computed from the saved
 * data each time it is asked for, so the icon and the click follow the same rule. A click on a
 * locked track goes through a rewarded video, whose callbacks hold handles and a copied id because
 * the button may be destroyed before they run.
 */
#include "games/RhythmMenuButton.h"

#include <memory>

#include "catalogue/IRewardedVideoShower.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmPlay.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(RhythmMenuButton)

void RhythmMenuButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("vipIcon", vipIcon);
    v.Field("songTitle", songTitle);
    v.Inject("_uiService", &RhythmMenuButton::_uiService);
    v.Inject("_dataService", &RhythmMenuButton::_dataService);
}

RhythmMenuButton* RhythmMenuButton::Build(RhythmGamesConfig::RhythmData data) {
    // Must come before the icon is set below: without the data service each VIP track would count
    // as locked.
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _data = std::move(data);
    _button = GetComponent<Engine::Button>();
    _image = GetComponent<Engine::Image>();
    // An empty key leaves the image as the template has it.
    if (Engine::Image* image = _image.Get(); image && !_data.image.empty()) {
        image->SetSpriteKey(_data.image);
    }
    if (Engine::TextLabel* title = songTitle.Get()) {
        title->SetText(_data.name);
    }
    if (Engine::GameObject* vip = vipIcon.Get()) {
        vip->SetActive(!IsUnlocked());
    }
    if (Engine::Button* button = _button.Get()) {
        button->onClick.Add(this, [this] { OnClick(); });
    }
    return this;
}

// A VIP track without a data service, or without a saved entry, counts as locked: id 3 with 3
// entries fails the range check, since the last index is 2.
bool RhythmMenuButton::IsUnlocked() const {
    if (!_data.isVip) {
        return true;
    }
    auto* data = _dataService.Get();
    if (!data || _data.id < 0) {
        return false;
    }
    const auto& tracks = data->Data().TrackDatas;
    const auto index = static_cast<size_t>(_data.id);
    return index < tracks.size() && tracks[index].Unlocked;
}

// Passes the track data rather than a game, which makes the play screen create a new run.
void RhythmMenuButton::OpenRun() {
    if (auto* ui = _uiService.Get()) {
        ui->Screens().OpenScreen(
            std::make_shared<RhythmPlay::RhythmPlayScreenOpenProperties>(_data), true, true);
    }
}

void RhythmMenuButton::OnClick() {
    if (IsUnlocked()) {
        OpenRun();
        return;
    }
    IRewardedVideoShower* ads = IRewardedVideoShower::Instance();
    if (!ads) {
        return;
    }
    // The unlock is the user's even if the menu went away while the video played; only the
    // run needs the button.
    Engine::Handle<RhythmMenuButton> self(this);
    Engine::Handle<Velvik::Core::Services::DataService> data = _dataService;
    Engine::Handle<UIService> ui = _uiService;
    const int id = _data.id;
    ads->ShowRewardedVideo(
        [] {},
        [self, data, id] {
            // A negative id must not reach the casts: -1 would turn into the largest size_t, and
            // adding 1 would wrap round to a resize to 0.
            if (auto* service = data.Get(); service && id >= 0) {
                auto& tracks = service->Data().TrackDatas;
                // Grows the list when the entry is missing and never shrinks it: id 4 with 2
                // entries gives 5, and entries 2 and 3 keep their defaults.
                if (tracks.size() <= static_cast<size_t>(id)) {
                    tracks.resize(static_cast<size_t>(id) + 1);
                }
                tracks[static_cast<size_t>(id)].Unlocked = true;
                // Saved before the run opens, so the unlock does not depend on what happens in the
                // run.
                service->Save();
            }
            if (RhythmMenuButton* button = self.Get()) {
                if (Engine::GameObject* vip = button->vipIcon.Get()) {
                    vip->SetActive(false);
                }
                button->OpenRun();
            }
        },
        [ui] {
            if (auto* service = ui.Get()) {
                service->Toasts().ShowToast(
                    ProjectConstants::UIToastType::Info,
                    DTools::DLocalizationManager::Instance().GetLocalText("video_failed"));
            }
        },
        nullptr);
}

}  // namespace Gigglewick
