/*
 * Registers the component, which adds no behaviour of its own.
 */
#include "analytics/FirebaseCloudMessagingInitializer.h"

namespace FirebaseAnalytics::Scripts {

GW_REGISTER_COMPONENT(FirebaseCloudMessagingInitializer)

}  // namespace FirebaseAnalytics::Scripts
