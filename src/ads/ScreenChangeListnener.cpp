/*
 * Turns a screen change into at most one interstitial, one rating request and one premium offer,
 * in that order. The UI service's event enters at OnScreenChanged, which filters by screen and
 * asks the connection monitor; the answer comes back through a callback to OnReport, which gathers
 * session and pack state and lets Decide choose. Decide changes nothing but the counters it is
 * given. They advance only on a connected report, so an offline change uses up neither the start
 * slot nor a main-screen visit.
 */
#include "ads/ScreenChangeListnener.h"

#include <algorithm>
#include <memory>

#include "ads/AdmobController.h"
#include "analytics/RateUsManager.h"
#include "catalogue/PremiumSoundsPopup.h"
#include "connectivity/InternetConnectionMonitor.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "ui/UIService.h"

namespace Ads {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(ScreenChangeListnener)

void ScreenChangeListnener::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_screensToShowAd", _screensToShowAd);
    v.Field("_soundsToOffer", _soundsToOffer);
    v.Inject("_uiService", &ScreenChangeListnener::_uiService);
    v.Inject("_dataService", &ScreenChangeListnener::_dataService);
}

ScreenChangeListnener::Step ScreenChangeListnener::Decide(Counters& counters,
                                                          UIScreenType oldScreen,
                                                          UIScreenType newScreen, int sessionNum,
                                                          bool packUnlocked) {
    Step step;
    // The flag is spent even when session 1 shows no ad, so a later change out of Loading takes
    // the ordinary slot.
    if (oldScreen == UIScreenType::Loading && !counters.startInterShowed) {
        counters.startInterShowed = true;
        // The app's first run starts without an ad.
        step.showAd = sessionNum != 1;
        step.slot = InterstitialType::InterstitialStart;
    } else {
        step.showAd = true;
        step.slot = InterstitialType::Interstitial;
    }
    if (newScreen == UIScreenType::Main) {
        const int count = ++counters.mainScreenShowCount;
        step.rateUs = count > 1;
        // With a locked pack, visit 1 asks for nothing, visit 2 for a rating and the offer, visits
        // 3 and 4 for a rating only, and visits 5, 10 and 15 for both again.
        step.offer = !packUnlocked && (count == 2 || (count > 2 && count % 5 == 0));
    }
    return step;
}

void ScreenChangeListnener::OnEnable() {
    // A handle still empty after this injection means no subscription; the next enable tries
    // again.
    if (!_uiService) {
        ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    }
    if (auto* ui = _uiService.Get(); ui && !_subscribed) {
        // The handler captures a raw `this`, so OnDisable has to remove it under the same owner.
        ui->ScreenChanged().Add(this, [this](UIScreenType oldScreen, UIScreenType newScreen) {
            OnScreenChanged(oldScreen, newScreen);
        });
        _subscribed = true;
    }
}

void ScreenChangeListnener::OnDisable() {
    if (auto* ui = _uiService.Get(); ui && _subscribed) {
        ui->ScreenChanged().RemoveOwner(this);
    }
    _subscribed = false;
}

std::string ScreenChangeListnener::PackName() const {
    return _soundsToOffer ? _soundsToOffer.Get()->AssetName() : std::string();
}

void ScreenChangeListnener::OnScreenChanged(UIScreenType oldScreen, UIScreenType newScreen) {
    // Every bit of the new screen must be in the set.
    const auto bits = static_cast<int32_t>(newScreen);
    // With a set of 0b0110, screen 0b0010 passes and 0b1010 is turned away, because bit 0b1000 is
    // left over.
    if ((bits & ~static_cast<int32_t>(_screensToShowAd)) != 0) {
        return;
    }
    auto* monitor = InternetConnectionMonitoring::InternetConnectionMonitor::Instance();
    if (!monitor) {
        Engine::Log::Error("Screen change: no connection monitor", this);
        return;
    }
    // The answer may come after this component is destroyed, so the callback holds a handle it can
    // test.
    Engine::Handle<ScreenChangeListnener> self(this);
    static_cast<InternetConnectionMonitoring::IInternetConnectionMonitor*>(monitor)
        ->ForceConnectionCheck([self, oldScreen,
                                newScreen](InternetConnectionMonitoring::ConnectionState state) {
            if (self) {
                self->OnReport(state == InternetConnectionMonitoring::ConnectionState::Connected,
                               oldScreen, newScreen);
            }
        });
}

void ScreenChangeListnener::OnReport(bool connected, UIScreenType oldScreen,
                                     UIScreenType newScreen) {
    auto* ui = _uiService.Get();
    if (!connected) {
        if (ui) {
            ui->Popups().OpenPopup(
                std::make_shared<Velvik::Core::Services::UI::PopupOpenProperties>(
                    ProjectConstants::UIPopupType::FailConection));
        }
        return;
    }
    auto* data = _dataService.Get();
    const std::string pack = PackName();
    // Without the data service the pack counts as unlocked, which holds back the offer, and
    // session 0 does not block the start ad.
    bool unlocked = true;
    int sessionNum = 0;
    if (data) {
        const auto& premiums = data->Data().IternalData.UnlockedPremiums;
        // An empty name means there is no pack to offer, so it counts as unlocked too.
        unlocked =
            pack.empty() || std::find(premiums.begin(), premiums.end(), pack) != premiums.end();
        sessionNum = data->Data().IternalData.SessionNum;
    }
    const Step step = Decide(_counters, oldScreen, newScreen, sessionNum, unlocked);
    if (step.showAd) {
        if (AdmobController* ads = AdmobController::Instance()) {
            ads->ShowInterstitial(step.slot);
        }
    }
    if (step.rateUs) {
        if (auto* rate = Common::BaseLogic::RateUsManager::Instance()) {
            rate->ShowRateUs();
        }
    }
    if (step.offer && ui) {
        ui->Popups().OpenPopup(std::make_shared<Gigglewick::PremiumSoundsPopup::Args>(pack));
    }
}

}  // namespace Ads
