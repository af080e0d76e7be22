/*
 * Registers the scripted `steer` command, which plays the rhythm game through injected pointer
 * input alone. It presses at the centre of the play screen, then for each frame looks the game up,
 * logs what changed, works out a sideways drag from the game's state and steps the app. The
 * pointer stays down for the whole run and is released once at the end, whichever way the loop
 * finishes.
 */
#include "app/RhythmCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "app/UiCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiQuery.h"
#include "games/RhythmGame.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrackPanel.h"

namespace Gigglewick::Shell {

namespace {

/// A finger's fastest sweep per frame, in screen pixels.
constexpr float kMaxStepPixels = 30;

}  // namespace

void RhythmCommands::Register(ScenarioRunner& runner, Application& app, UiCommands& ui) {
    runner.AddCommand("steer", [&app, &ui](const auto& args, std::string& failure) {
        double seconds = 0;
        // Written as a negated range, so that a parsed NaN, which fails both comparisons, is
        // refused like a negative number.
        if (args.size() != 1 ||
            std::from_chars(args[0].data(), args[0].data() + args[0].size(), seconds).ec !=
                std::errc() ||
            !(seconds >= 0 && seconds <= 3600)) {
            failure = "steer takes a number of seconds";
            return false;
        }
        std::string error;
        Engine::GameObject* screen = ui.Find("type:RhythmPlay", false, error);
        auto centre = screen ? Engine::UiQuery::ScreenCentre(*screen) : std::nullopt;
        if (!centre) {
            failure = "steer: no rhythm play screen on show (" + error + ")";
            return false;
        }
        // Asked for again each time and not kept across a step; it gives null once no runtime or
        // no game exists.
        auto game = [] {
            return Engine::Runtime::Exists()
                       ? Engine::Runtime::Current().FindComponent<RhythmGame>()
                       : nullptr;
        };
        const long long frames = std::llround(seconds * app.GetOptions().fps);
        Engine::Vector2 pointer = *centre;
        Engine::Input::InjectPointerMove(pointer);
        Engine::Input::InjectPointerDown(pointer);
        app.StepFrame();
        // A run counts as ended once it has been live during this command: a continued game
        // is still stopped while its ball returns.
        bool live = false;
        // What it saw, so that it can say in which frame the run started and each landing
        // happened (the recorded mix is checked against these).
        bool started = false;
        // Serves only as a mark to compare with and is not followed, so it may outlast the panel
        // it came from.
        const RhythmTrackPanel* target = nullptr;
        int score = 0;
        auto report = [&](RhythmGame* g) {
            if (!g || !g->Inited()) {
                return;
            }
            const long long frame = Engine::Time::FrameCount();
            if (g->Started() && !started && !g->Stopped()) {
                Engine::Log::Info("steer: the run starts in frame " + std::to_string(frame));
            }
            started = g->Started();
            if (live && (g->Target() != target || g->Score() != score)) {
                Engine::Log::Info("steer: landing in frame " + std::to_string(frame));
            } else if (live && g->Stopped()) {
                Engine::Log::Info("steer: miss in frame " + std::to_string(frame));
            }
            target = g->Target();
            score = g->Score();
        };
        bool ended = false;
        for (long long frame = 0; frame < frames && app.Running(); ++frame) {
            RhythmGame* g = game();
            report(g);
            // Comes after the report, so the first live frame only sets the target and score to
            // compare with; a landing is logged from the next change on.
            live = live || (g && g->Inited() && !g->Stopped());
            if (live && g && g->Stopped()) {
                ended = true;
                break;
            }
            float delta = 0;
            if (g && g->Inited() && g->ball) {
                delta =
                    SteeringDrag(*g, static_cast<float>(Engine::Screen::Width()), kMaxStepPixels);
                // The first drag starts the run, so it must move the pointer at all.
                if (!g->Started() && !g->Stopped() && std::fabs(delta) < 1) {
                    delta = 1;
                }
            }
            // Whole pixels only: 12.4 moves 12, and below half a pixel the pointer rests for this
            // frame.
            if (std::fabs(delta) >= 0.5f) {
                pointer.x += std::round(delta);
                Engine::Input::InjectPointerMove(pointer);
            }
            app.StepFrame();
        }
        // The last step of a loop that ran out has not been reported yet; after a break it has,
        // and a second report would log a further miss.
        if (!ended) {
            report(game());
        }
        Engine::Input::InjectPointerUp(pointer);
        app.StepFrame();
        if (!game()) {
            failure = "steer: no rhythm game";
            return false;
        }
        return true;
    });
}

}  // namespace Gigglewick::Shell
