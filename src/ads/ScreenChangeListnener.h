#pragma once

#include <string>

#include "ads/InterstitialType.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "ui/UIScreenType.h"
#include "ui/UIScreenTypes.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Ads {

/// Reacts to every screen change into one of its screens: checks the connection (offline: the
/// fail-connection popup), asks for an interstitial (the start one once per run, on leaving the
/// loading screen), counts main-menu visits, asks for a rating and now and then offers the
/// premium pack.
class ScreenChangeListnener : public Engine::Component {
    GW_COMPONENT(ScreenChangeListnener, Engine::Component)
public:
    /// What one connected report asks for.
    struct Step {
        bool showAd = false;
        InterstitialType slot = InterstitialType::Interstitial;
        bool rateUs = false;
        bool offer = false;
    };
    /// The run's counters.
    struct Counters {
        bool startInterShowed = false;
        int mainScreenShowCount = 0;
    };
    /// The rule for one connected report of a change from `oldScreen` to `newScreen`.
    static Step Decide(Counters& counters, ProjectConstants::UIScreenType oldScreen,
                       ProjectConstants::UIScreenType newScreen, int sessionNum, bool packUnlocked);

    const Counters& RunCounters() const { return _counters; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScreenChanged(ProjectConstants::UIScreenType oldScreen,
                         ProjectConstants::UIScreenType newScreen);
    void OnReport(bool connected, ProjectConstants::UIScreenType oldScreen,
                  ProjectConstants::UIScreenType newScreen);
    std::string PackName() const;

    ProjectConstants::UIScreenTypes _screensToShowAd = ProjectConstants::UIScreenTypes::None;
    Engine::AssetRef<Gigglewick::SoundsHolder> _soundsToOffer;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Counters _counters;
    bool _subscribed = false;
};

}  // namespace Ads
