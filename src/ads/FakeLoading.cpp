/*
 * Waits in a coroutine for the ad controller or a time limit, whichever comes first, then loads a
 * fixed scene.
 */
#include "ads/FakeLoading.h"

#include "ads/AdmobController.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Ads {

GW_REGISTER_COMPONENT(FakeLoading)

void FakeLoading::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_waitInitialAds", _waitInitialAds);
}

void FakeLoading::Start() {
    StartCoroutine(Wait());
}

Engine::Task FakeLoading::Wait() {
    double remaining = _waitInitialAds;
    for (;;) {
        AdmobController* ads = AdmobController::Instance();
        // Decided before the frame is yielded, so the scene loads one frame after the test
        // succeeds, even with a wait of 0.
        const bool over = remaining <= 0 || (ads && ads->IsInitialized());
        remaining -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
        if (over) {
            Engine::Runtime::Current().LoadScene(kNextScene);
            co_return;
        }
    }
}

}  // namespace Ads
