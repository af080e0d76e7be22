/*
 * Answers permission requests either from the stored state or through a prompt overlay. Requests
 * that need no question get their callback through SimOverlay::Later; the others queue in _pending
 * behind one prompt. Finish, reached from a button, the automatic answer or a prompt that failed
 * to open, answers the whole queue at once. The _alive token expires with this object, which keeps
 * the delayed callbacks from running after its destruction.
 */
#include "platform/sim/SimPermissions.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimOverlay.h"

namespace Platform::Sim {
namespace {
// A prompt that answers by itself stays up long enough to be seen.
constexpr double kAutoAnswerDelay = 0.5;
}  // namespace

SimPermissions::SimPermissions(SimDevice* sim) {
    if (!sim) {
        return;
    }
    sim->RegisterKey("mic", [this](const std::string& v, std::string& e) {
        if (v == "grant") {
            _state = State::Grant;
        } else if (v == "deny") {
            _state = State::Deny;
        } else if (v == "ask") {
            _state = State::Ask;
        } else {
            e = "mic takes grant, deny or ask, not \"" + v + "\"";
            return false;
        }
        return true;
    });
    sim->RegisterKey("mic.answer", [this](const std::string& v, std::string& e) {
        if (v == "grant") {
            _answer = Answer::Grant;
        } else if (v == "deny") {
            _answer = Answer::Deny;
        } else if (v == "wait") {
            _answer = Answer::Wait;
        } else {
            e = "mic.answer takes grant, deny or wait, not \"" + v + "\"";
            return false;
        }
        return true;
    });
}

// The prompt's buttons captured this, so a prompt still on screen is closed too. Queued requests
// are dropped unanswered.
SimPermissions::~SimPermissions() {
    SimOverlay::Close(_prompt);
}

bool SimPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
    return permission == IPermissions::Microphone && _state == State::Grant;
}

void SimPermissions::RequestUserPermission(const std::string& permission,
                                           std::function<void()> onGranted,
                                           std::function<void()> onDenied) {
    Engine::Log::Info("sdk: permission request " + permission);
    Pending pending{std::move(onGranted), std::move(onDenied)};
    if (permission != IPermissions::Microphone || _state != State::Ask) {
        // The outcome is fixed here, not when the callback runs, so a change of `mic` in between
        // does not alter it.
        const bool granted = HasUserAuthorizedPermission(permission);
        if (!granted) {
            Engine::Log::Info("sdk: permission refused without asking " + permission);
        }
        SimOverlay::Later(0, _alive, [pending = std::move(pending), granted] {
            const auto& callback = granted ? pending.onGranted : pending.onDenied;
            if (callback) {
                callback();
            }
        });
        return;
    }
    _pending.push_back(std::move(pending));
    if (!_prompt) {
        ShowPrompt();
    }
}

void SimPermissions::ShowPrompt() {
    Engine::GameObject* prompt = SimOverlay::Open(kTemplate);
    // A prompt that cannot be shown counts as a denial, so its requests do not stay queued without
    // an answer.
    if (!prompt) {
        Finish(false);
        return;
    }
    _prompt = Engine::Handle<Engine::GameObject>(prompt);
    SimOverlay::OnClick(prompt, "Dialog/PermissionAllowButton", [this] { Finish(true); });
    SimOverlay::OnClick(prompt, "Dialog/PermissionDenyButton", [this] { Finish(false); });
    if (_answer != Answer::Wait) {
        const bool grant = _answer == Answer::Grant;
        SimOverlay::Later(kAutoAnswerDelay, _alive, [this, grant] {
            // A tap during the delay empties _prompt, and this check then keeps Finish from
            // running again with no prompt up.
            if (_prompt) {
                Finish(grant);
            }
        });
    }
}

void SimPermissions::Finish(bool granted) {
    SimOverlay::Close(_prompt);
    // Emptied before the callbacks run: a callback that asks again after a denial must open a new
    // prompt, not queue behind the one being closed.
    _prompt = {};
    if (granted) {
        _state = State::Grant;
    }
    Engine::Log::Info(std::string("sdk: permission ") + (granted ? "granted " : "denied ") +
                      IPermissions::Microphone);
    // The queue is moved out first because a callback may request again, and appending to _pending
    // during the loop would invalidate its iterators.
    auto pending = std::move(_pending);
    _pending.clear();
    for (const Pending& p : pending) {
        const auto& callback = granted ? p.onGranted : p.onDenied;
        if (callback) {
            callback();
        }
    }
}

}  // namespace Platform::Sim
