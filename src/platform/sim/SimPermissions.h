#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "platform/IPermissions.h"

namespace Engine {
class GameObject;
}

namespace Platform::Sim {

class SimDevice;

/// The simulated phone's runtime permissions; only the microphone's is known, any other is
/// never granted. Device key `mic`: `grant`, `deny` (a request is refused without asking, as
/// after "don't ask again") or `ask` (a request shows the `PermissionPrompt` overlay). Key
/// `mic.answer`: how a shown prompt is answered, `grant`, `deny` or `wait` for a tap on
/// `PermissionAllowButton` / `PermissionDenyButton`. Allowing makes `mic` grant; denying
/// leaves it at ask, so the next request asks again.
class SimPermissions final : public IPermissions {
public:
    enum class State { Grant, Deny, Ask };
    enum class Answer { Grant, Deny, Wait };

    /// Without a device (tests) the keys are not registered; Set* change the state.
    explicit SimPermissions(SimDevice* sim);
    ~SimPermissions() override;

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, std::function<void()> onGranted,
                               std::function<void()> onDenied) override;

    void SetMicrophone(State state) { _state = state; }
    State Microphone() const { return _state; }
    void SetAnswer(Answer answer) { _answer = answer; }

    static constexpr const char* kTemplate = "templates/sdk/PermissionPrompt.json";

private:
    struct Pending {
        std::function<void()> onGranted;
        std::function<void()> onDenied;
    };

    void ShowPrompt();
    void Finish(bool granted);

    State _state = State::Ask;
    Answer _answer = Answer::Wait;
    // Requests made while the prompt shows are answered by that same prompt.
    std::vector<Pending> _pending;
    Engine::Handle<Engine::GameObject> _prompt;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Platform::Sim
