/*
 * Fills a progress bar over time, holds it at a stop point until the ad controller is ready, and
 * then calls the function given to Init. Init resets the bar and starts the FakeLoading coroutine,
 * whose variable t is the position on the bar in seconds. Each pass of its loop either finishes,
 * waits for ads or lets t grow by the frame time.
 */
#include "ads/BootstrapperFakeLoading.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdmobController.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace Ads {

GW_REGISTER_COMPONENT(BootstrapperFakeLoading)

void BootstrapperFakeLoading::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_loadSlider", _loadSlider);
    v.Field("_fakeTimeValue", _fakeTimeValue);
    v.Field("_stopTimeValue", _stopTimeValue);
}

void BootstrapperFakeLoading::Init(std::function<void()> onLoadNexSceneAction,
                                   float maxWaitForAds) {
    OnLoadNexSceneAction = std::move(onLoadNexSceneAction);
    _maxWaitForAds = maxWaitForAds;
    SetBar(0);
    GetGameObject().SetActive(true);
    StartCoroutine(FakeLoading());
}

void BootstrapperFakeLoading::SetBar(float value) {
    if (Engine::Slider* slider = _loadSlider.Get()) {
        slider->SetValue(value);
    }
}

Engine::Task BootstrapperFakeLoading::FakeLoading() {
    double t = 0;
    double waited = 0;
    bool waiting = true;
    const double fake = std::max(0.0f, _fakeTimeValue);
    // The stop is kept between 0 and the full time. A stop equal to the full time leaves no wait,
    // since the test for the end comes first.
    const double stop = std::clamp<double>(_stopTimeValue, 0, fake);
    for (;;) {
        // With a full time of 0 this holds on the first pass, so the callback follows after 0.1 s
        // with the bar still at 0.
        if (t >= fake) {
            co_await Engine::RealSeconds(0.1);
            if (OnLoadNexSceneAction) {
                OnLoadNexSceneAction();
            }
            co_return;
        }
        if (waiting && t > stop) {
            AdmobController* ads = AdmobController::Instance();
            waiting = ads && !ads->IsInitialized();
            co_await Engine::EndOfFrame();
            if (waiting && _maxWaitForAds > 0) {
                // The bounded wait: the rest of the bar fills over the maximum wait.
                waited += Engine::Time::DeltaTime();
                if (waited >= _maxWaitForAds) {
                    char line[120];
                    std::snprintf(line, sizeof line,
                                  "First scene: ads not ready after %.1f s; going on without them",
                                  _maxWaitForAds);
                    Engine::Log::Info(line, this);
                    waiting = false;
                    t = fake;
                } else {
                    // With fill time 2, stop 1.5 and maximum 4, 2 s of waiting give 1.5 + 0.5 * 2
                    // / 4 = 1.75, which sets the bar to 0.875.
                    t = stop + (fake - stop) * waited / _maxWaitForAds;
                }
                SetBar(fake > 0 ? static_cast<float>(t / fake) : 1.0f);
            }
            continue;
        }
        co_await Engine::EndOfFrame();
        t += Engine::Time::DeltaTime();
        SetBar(fake > 0 ? static_cast<float>(std::min(1.0, t / fake)) : 1.0f);
    }
}

}  // namespace Ads
