/*
 * Shows a toast by instantiating an overlay, writing the text into a label found beneath it and
 * scheduling its removal, after destroying any toast still up.
 */
#include "platform/sim/SimNativeToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/TextLabel.h"
#include "platform/sim/SimLater.h"

namespace Platform::Sim {

void SimNativeToast::Show(const std::string& text) {
    Engine::Log::Info("sdk: toast " + text);
    if (_shown) {
        Engine::Destroy(_shown.Get());
    }
    Engine::GameObject* overlay = Engine::Prefab::Instantiate(kTemplate, nullptr);
    if (!overlay) {
        Engine::Log::Error(std::string("sdk: toast overlay ") + kTemplate + " did not load");
        return;
    }
    Engine::DontDestroyOnLoad(overlay);
    if (auto* label = overlay->GetComponentInChildren<Engine::TextLabel>(true)) {
        label->SetText(text);
    }
    _shown = overlay;
    Engine::Handle<Engine::GameObject> handle(overlay);
    // The timer captures the handle of its own overlay, not _shown, so the timer of a replaced
    // toast cannot remove its successor early.
    Later(kShortSeconds, [handle] {
        if (handle) {
            Engine::Destroy(handle.Get());
        }
    });
}

}  // namespace Platform::Sim
