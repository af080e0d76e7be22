#pragma once

#include "engine/core/Object.h"
#include "platform/NativeToast.h"

namespace Engine {
class GameObject;
}

namespace Platform::Sim {

/// The phone's toast on the simulated device: the `NativeToast` overlay near the bottom of the
/// window for two seconds (a short toast); a new one replaces it.
class SimNativeToast final : public INativeToast {
public:
    void Show(const std::string& text) override;
    static constexpr const char* kTemplate = "templates/sdk/NativeToast.json";
    static constexpr double kShortSeconds = 2.0;

private:
    Engine::Handle<Engine::GameObject> _shown;
    int _generation = 0;
};

}  // namespace Platform::Sim
