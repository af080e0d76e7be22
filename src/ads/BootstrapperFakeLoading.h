#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Slider;
}

namespace Ads {

/// The first scene's progress bar. It fills over `_fakeTimeValue` seconds, stops just past
/// `_stopTimeValue` until the ad controller is initialised, then fills to the end and calls
/// back. The stop is bounded: while it waits the bar creeps on, reaching the end after the
/// maximum wait, so a user who starts offline sees the wait end.
class BootstrapperFakeLoading : public Engine::Component {
    GW_COMPONENT(BootstrapperFakeLoading, Engine::Component)
public:
    /// Sets the bar to 0, shows the object and starts filling. `maxWaitForAds` is in seconds;
    /// 0 or less waits for the ad controller without a limit.
    void Init(std::function<void()> onLoadNexSceneAction, float maxWaitForAds);

    void Reflect(Engine::FieldVisitor& v) override;

    std::function<void()> OnLoadNexSceneAction;

private:
    Engine::Task FakeLoading();
    void SetBar(float value);

    Engine::Handle<Engine::Slider> _loadSlider;
    float _fakeTimeValue = 2;
    float _stopTimeValue = 1.5f;
    float _maxWaitForAds = 0;
};

}  // namespace Ads
