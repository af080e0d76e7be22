#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Gigglewick {

class CustomToast;

/// Short messages from anywhere: the phone's native toast, or the scene's CustomToast.
///     Gigglewick::ToastMessage::ShowCustom("Video failed");
class ToastMessage : public Engine::Component {
    GW_COMPONENT(ToastMessage, Engine::Component)
public:
    /// The cached instance, else one in the loaded scenes, else a new "Auto_ToastMessage".
    static ToastMessage* Instance();
    /// The cached CustomToast, else one in the loaded scenes, else none.
    static CustomToast* CustomInstance();

    /// A short native toast on the phone; off the phone nothing is shown (the text is logged).
    static void ShowNative(const std::string& message);
    /// The message in the scene's CustomToast; nothing happens when there is none.
    static void ShowCustom(const std::string& message);

protected:
    void Awake() override;

private:
    std::string toastString;
    static inline Engine::Handle<ToastMessage> m_instance;
    static inline Engine::Handle<CustomToast> m_customToastInstance;
};

}  // namespace Gigglewick
