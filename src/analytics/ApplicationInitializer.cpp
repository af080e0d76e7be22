/*
 * Applies the app's start settings from reflected fields and leaves the reminder's timing to
 * NotificationManager.
 */
#include "analytics/ApplicationInitializer.h"

#include "analytics/NotificationManager.h"
#include "engine/core/FieldVisitor.h"
#include "platform/Device.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(ApplicationInitializer)

const char* ApplicationInitializer::ProductName() {
    return GW_PRODUCT_NAME;
}

void ApplicationInitializer::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("sendNotifications", sendNotifications);
    v.Field("notificationText", notificationText);
    v.Field("notificationTime", notificationTime);
}

void ApplicationInitializer::Start() {
    Platform::Services::Device().SetSleepTimeout(-1);  // never sleep
    // With the flag off neither call runs, so this component leaves existing notifications as they
    // are.
    if (sendNotifications) {
        NotificationManager::CancelAll();
        // The int argument selects the overload that takes an hour: 19 asks for the next 19:00.
        NotificationManager::CreateSpecificTimeNotification(ProductName(), notificationText,
                                                            notificationTime);
    }
}

}  // namespace Gigglewick
