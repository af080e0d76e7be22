#pragma once

#include "engine/core/Component.h"

namespace FirebaseAnalytics::Scripts {

/// Kept for the scenes that carry it; the messaging handlers live in FirebaseInitializer.
class FirebaseCloudMessagingInitializer : public Engine::Component {
    GW_COMPONENT(FirebaseCloudMessagingInitializer, Engine::Component)
};

}  // namespace FirebaseAnalytics::Scripts
