#pragma once

#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"

namespace Ads::Configs {
class BootstrapperConfig;
}

namespace Ads {

class AdmobController;
class BootstrapperFakeLoading;

/// The first scene: it starts the ad controller, optionally shows the fake-loading bar while
/// the controller initialises, then loads the next scene in the build order. It waits for the
/// controller at most `BootstrapperConfig::MaxWaitForAds` seconds, so that a user who starts
/// offline or refused consent still reaches the sounds; the controller goes on by itself.
class Bootstrapper : public Engine::Component {
    GW_COMPONENT(Bootstrapper, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void InitialBootstrapper();
    Engine::Task TryLoadNextScene();
    Engine::Task WaitInitializeAds();
    void ShowFakeLoading();
    void LoadNextScene();

    Engine::AssetRef<Configs::BootstrapperConfig> _bootstrapperConfig;
    Engine::Handle<BootstrapperFakeLoading> _bootstrapperFakeLoading;
    Engine::Handle<AdmobController> _admobController;
};

}  // namespace Ads
