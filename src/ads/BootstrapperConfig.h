#pragma once

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// How the first scene starts the app.
class BootstrapperConfig : public Engine::ConfigAsset {
public:
    /// Load the next scene after one frame without starting the ad controller.
    bool SkipBootstrapperScene() const { return _skipBootstrapperScene; }
    bool InitializeAdsWithFakeLoading() const { return _initializeAdsWithFakeLoading; }
    /// Seconds of real time the first scene waits at most for the ad controller before it
    /// loads the next scene anyway (offline, or consent refused); the controller goes on
    /// initialising once it can.
    float MaxWaitForAds() const { return _maxWaitForAds; }

    void Reflect(Engine::FieldVisitor& v) override;

    bool _skipBootstrapperScene = false;
    bool _initializeAdsWithFakeLoading = true;
    float _maxWaitForAds = 4;
};

}  // namespace Ads::Configs
