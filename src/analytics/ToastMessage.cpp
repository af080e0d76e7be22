/*
 * Offers static calls that pass a text to one of two toast outlets. The component and the scene's
 * CustomToast are each looked up on first use and kept in a static handle shared by all callers. A
 * missing ToastMessage is created on demand, while a missing CustomToast stays missing and its
 * message is dropped.
 */
#include "analytics/ToastMessage.h"

#include "analytics/CustomToast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/NativeToast.h"
#include "platform/Sdks.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(ToastMessage)

ToastMessage* ToastMessage::Instance() {
    if (m_instance) {
        return m_instance.Get();
    }
    ToastMessage* found = Engine::Runtime::Current().FindComponent<ToastMessage>();
    if (!found) {
        found = Engine::GameObject::Create("Auto_ToastMessage")->AddComponent<ToastMessage>();
    }
    m_instance = found;
    return found;
}

CustomToast* ToastMessage::CustomInstance() {
    // Finding nothing leaves the handle empty, so each later call searches again until a scene has
    // a CustomToast.
    if (!m_customToastInstance) {
        m_customToastInstance = Engine::Runtime::Current().FindComponent<CustomToast>();
    }
    return m_customToastInstance.Get();
}

void ToastMessage::Awake() {
    // The phone's toast service is taken once, as the activity would be.
    if (!Platform::Sdks::NativeToast()) {
        Engine::Log::Info("ToastMessage: no native toast on this platform");
    }
}

void ToastMessage::ShowNative(const std::string& message) {
    ToastMessage* instance = Instance();
    instance->toastString = message;
    if (Platform::INativeToast* toast = Platform::Sdks::NativeToast()) {
        toast->Show(message);  // each request carries its own text
    }
}

void ToastMessage::ShowCustom(const std::string& message) {
    if (CustomToast* toast = CustomInstance()) {
        toast->Show(message);
    }
}

}  // namespace Gigglewick
