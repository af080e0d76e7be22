/*
 * Holds two independent switches for showing the app-open ad, at start and on an app state change;
 * both are off unless set.
 */
#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// When the app-open ad shows.
class AppOpenAdsConfig : public Engine::ConfigAsset {
public:
    bool ShowOnStart() const { return showOnStart; }
    bool ShowOnAppStateChange() const { return showOnAppStateChange; }

    void Reflect(Engine::FieldVisitor& v) override;

    bool showOnStart = false;
    bool showOnAppStateChange = false;
};

}  // namespace Ads::Configs
