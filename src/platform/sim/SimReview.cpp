/*
 * Plays the two-step review flow: a request hands out a numbered ticket after a short delay, and a
 * launch accepts only the newest unused ticket before it shows the overlay. The close button and
 * the stars' delayed timers all end in one shared close function, which reports to the caller at
 * most once. A failed request, a refused ticket and an overlay that did not load are also reported
 * through Later, not inside the call.
 */
#include "platform/sim/SimReview.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimLater.h"

namespace Platform::Sim {
namespace {
constexpr double kLatency = 0.2;

Engine::GameObject* Child(Engine::GameObject* root, const std::string& path) {
    return root ? root->Find(path) : nullptr;
}
}  // namespace

SimReview::SimReview(SimDevice* sim) {
    if (!sim) {
        return;
    }
    sim->RegisterKey("review.result", [this](const std::string& v, std::string& e) {
        if (v != "shown" && v != "fail") {
            e = "review.result takes shown or fail, not \"" + v + "\"";
            return false;
        }
        _fail = v == "fail";
        return true;
    });
}

void SimReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> then) {
    Engine::Log::Info("sdk: review request");
    Later(kLatency, [this, then = std::move(then)] {
        if (_fail) {
            then(ReviewErrorCode::ErrorRequestingFlow, std::nullopt);
            return;
        }
        // Raising _issued retires older tickets: once 2 is out, a launch with 1 fails the id
        // check.
        _ticketUsed = false;
        then(ReviewErrorCode::NoError, ReviewInfo{++_issued});
    });
}

void SimReview::LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> then) {
    Engine::Log::Info("sdk: review launch");
    // _ticketUsed starts true, so a launch before any request is refused even with id 0, which
    // equals the initial _issued.
    if (info.id != _issued || _ticketUsed) {
        Later(0, [then = std::move(then)] { then(ReviewErrorCode::InvalidReviewInfo); });
        return;
    }
    // The ticket is spent before the overlay loads, so a launch that fails to load also needs a
    // new request.
    _ticketUsed = true;
    Engine::GameObject* overlay = Engine::Prefab::Instantiate(kTemplate, nullptr);
    if (!overlay) {
        Engine::Log::Error(std::string("sdk: review overlay ") + kTemplate + " did not load");
        Later(0, [then = std::move(then)] { then(ReviewErrorCode::ErrorLaunchingFlow); });
        return;
    }
    Engine::DontDestroyOnLoad(overlay);
    Engine::Handle<Engine::GameObject> handle(overlay);
    // The callback sits behind a shared pointer because each handler holds its own copy of close:
    // the first call empties it for all of them, and later calls return early.
    auto done = std::make_shared<std::function<void(ReviewErrorCode)>>(std::move(then));
    auto close = [handle, done](const std::string& how) {
        if (!handle || !*done) {
            return;
        }
        Engine::Log::Info("sdk: review " + how);
        Engine::Destroy(handle.Get());
        // A moved-from std::function has an unspecified value, so it is set to null explicitly,
        // which the test above relies on. Doing this before the call means the callback already
        // finds the flow ended.
        auto callback = std::move(*done);
        *done = nullptr;
        callback(ReviewErrorCode::NoError);
    };
    if (auto* button = Child(overlay, "Sheet/ReviewCloseButton")) {
        if (auto* b = button->GetComponent<Engine::Button>()) {
            b->onClick.Add([close] { close("closed"); });
        }
    }
    for (int i = 1; i <= 5; ++i) {
        Engine::GameObject* star = Child(overlay, "Sheet/Stars/Star" + std::to_string(i));
        auto* b = star ? star->GetComponent<Engine::Button>() : nullptr;
        if (!b) {
            continue;
        }
        b->onClick.Add([overlay = handle, i, close] {
            for (int k = 1; k <= 5 && overlay; ++k) {
                Engine::GameObject* s =
                    Child(overlay.Get(), "Sheet/Stars/Star" + std::to_string(k));
                if (auto* image = s ? s->GetComponent<Engine::Image>() : nullptr) {
                    // A tap on star 3 paints stars 1 to 3 white and dims 4 and 5.
                    image->SetColor(k <= i ? Engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                           : Engine::Color{0.55f, 0.53f, 0.6f, 0.6f});
                }
            }
            // The store takes the rating and closes its sheet a moment later.
            Later(0.6, [close, i] { close("rated " + std::to_string(i) + " stars"); });
        });
    }
}

}  // namespace Platform::Sim
