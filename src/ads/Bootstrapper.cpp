/*
 * Starts the ad controller in the first scene and moves on once ads are ready or the wait runs
 * out. Start checks the references and launches TryLoadNextScene, which picks one of three paths:
 * skip the ads, hand the wait to the loading bar, or wait in WaitInitializeAds. Each path uses
 * LoadNextScene for the change of scene.
 */
#include "ads/Bootstrapper.h"

#include <cstdio>

#include "ads/AdmobController.h"
#include "ads/BootstrapperConfig.h"
#include "ads/BootstrapperFakeLoading.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Ads {

GW_REGISTER_COMPONENT(Bootstrapper)

void Bootstrapper::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_bootstrapperConfig", _bootstrapperConfig);
    v.Field("_bootstrapperFakeLoading", _bootstrapperFakeLoading);
    v.Field("_admobController", _admobController);
}

void Bootstrapper::Start() {
    InitialBootstrapper();
}

void Bootstrapper::InitialBootstrapper() {
    if (!_bootstrapperConfig) {
        Engine::Log::Error("Error BootstrapperConfig is NULL", this);
        return;
    }
    if (!_admobController) {
        Engine::Log::Error("Error AdmobController is NULL", this);
        return;
    }
    // The coroutines use the config without a further null test, so the checks above must come
    // first.
    StartCoroutine(TryLoadNextScene());
}

Engine::Task Bootstrapper::TryLoadNextScene() {
    co_await Engine::NextFrame();
    if (_bootstrapperConfig->SkipBootstrapperScene()) {
        LoadNextScene();
        co_return;
    }
    if (AdmobController* ads = _admobController.Get()) {
        ads->ManualInitialization();
    }
    if (_bootstrapperConfig->InitializeAdsWithFakeLoading()) {
        ShowFakeLoading();
    } else {
        StartCoroutine(WaitInitializeAds());
    }
}

void Bootstrapper::ShowFakeLoading() {
    if (BootstrapperFakeLoading* bar = _bootstrapperFakeLoading.Get()) {
        bar->Init([this] { LoadNextScene(); }, _bootstrapperConfig->MaxWaitForAds());
    }
}

Engine::Task Bootstrapper::WaitInitializeAds() {
    co_await Engine::NextFrame();
    const float maxWait = _bootstrapperConfig->MaxWaitForAds();
    // With a maximum of 4 and a clock at 10.0 the deadline is 14.0; a maximum of 0 or less
    // switches the deadline off.
    const double deadline = Engine::Time::RealtimeSinceStartup() + maxWait;
    co_await Engine::Until([this, maxWait, deadline] {
        AdmobController* ads = _admobController.Get();
        // A controller that has gone ends the wait too, since nothing is left to report ready.
        return !ads || ads->IsInitialized() ||
               (maxWait > 0 && Engine::Time::RealtimeSinceStartup() >= deadline);
    });
    AdmobController* ads = _admobController.Get();
    if (ads && !ads->IsInitialized()) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "First scene: ads not ready after %.1f s; going on without them", maxWait);
        Engine::Log::Info(line, this);
    }
    co_await Engine::Seconds(0.1);
    LoadNextScene();
}

void Bootstrapper::LoadNextScene() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Relative to the active scene: index 0 leads to 1, so the build order must hold a scene after
    // this one.
    runtime.LoadScene(runtime.ActiveSceneIndex() + 1);
}

}  // namespace Ads
