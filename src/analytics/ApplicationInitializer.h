#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Gigglewick {

/// At start: the screen never sleeps, and (when `sendNotifications`) any earlier reminder is
/// replaced by one at `notificationTime` o'clock titled with the product name.
class ApplicationInitializer : public Engine::Component {
    GW_COMPONENT(ApplicationInitializer, Engine::Component)
public:
    /// The app's name as set in the build.
    static const char* ProductName();
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    bool sendNotifications = false;
    std::string notificationText;
    /// Hour of the day, 0 to 23, local time.
    int notificationTime = 19;
};

}  // namespace Gigglewick
