#pragma once

#include "engine/core/Component.h"

namespace Ads {

/// A start-up wait: once its component starts it loads the scene of build index 2 as soon as
/// the ad controller reports itself initialised, or after `_waitInitialAds` seconds of game
/// time at the latest (also when there is no controller at all).
class FakeLoading : public Engine::Component {
    GW_COMPONENT(FakeLoading, Engine::Component)
public:
    static constexpr int kNextScene = 2;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    Engine::Task Wait();

    float _waitInitialAds = 2.5f;
};

}  // namespace Ads
