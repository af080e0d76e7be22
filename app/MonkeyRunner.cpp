/*
 * Drives the app with weighted random input and reports how it held up. For each event `Run` makes
 * sure the app is running, collects the points worth touching, rolls one action, and steps frames
 * so that the app reacts. Pointer and key actions go straight into `Engine::Input`, while device
 * changes and restarts go through the `ScenarioRunner` commands. Frame times and memory gathered
 * on the way make up the closing summary, which informs but does not decide the result.
 */
#include "app/MonkeyRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiQuery.h"

namespace Gigglewick::Shell {
namespace {

using Engine::Vector2;

// The second field of statm is the resident size in pages. With 4096-byte pages, 25600 pages give
// 25600 * 4 = 102400 KiB, or 100 MiB. Where the file cannot be read the result is 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Stats {
    long long frames = 0;
    double maxFrameMs = 0;
    long long maxFrameAt = 0;  // event index
    long long refused = 0;     // device changes the device refused
    // One sample per finished event, in event order; the summary compares its two ends.
    std::vector<long> residentKiB;
};

// Device changes a phone user makes while the app runs; a key this build's device does not
// know is simply refused.
const std::vector<std::pair<const char*, std::vector<const char*>>>& DeviceChanges() {
    static const std::vector<std::pair<const char*, std::vector<const char*>>> changes = {
        {"volume", {"0", "3", "7", "11", "15"}},
        {"language", {"EN", "RU", "JP", "CN", "DE", "FR", "PT"}},
        {"network", {"online", "offline"}},
        {"network.reach", {"none", "mobile", "local"}},
        {"network.latency", {"0.1", "2", "never"}},
        {"clock", {"+1h", "+1d", "+30m"}},
        {"ads.fill", {"yes", "no"}},
        {"ads.result", {"reward", "skip", "fail"}},
        {"mic", {"grant", "deny", "ask"}},
        {"web.date", {"ok", "missing", "garbled", "error"}},
        {"focus", {"lost"}},  // always followed by "back"
    };
    return changes;
}

}  // namespace

MonkeyRunner::MonkeyRunner(ScenarioRunner& runner, Application& app) : _runner(runner), _app(app) {}

// Returns 1 only when the app fails to start again; refused changes and slow frames still give 0.
// All choices draw from one generator, but how many draws an event takes depends on what is on
// screen, so a seed repeats a run only while the app behaves the same.
int MonkeyRunner::Run(long long events, uint64_t seed) {
    std::mt19937_64 rng(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    // `n` must not be 0; callers test a list for emptiness before picking from it.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    Stats stats;
    stats.residentKiB.reserve(static_cast<size_t>(events));

    // Stops early once the app is no longer running; the event loop then restarts it before the
    // next event. Only `StepFrame` is timed, so the figure is work done, without any waiting
    // between frames.
    auto step = [&](long long frames, long long event) {
        for (long long i = 0; i < frames && _app.Running(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            _app.StepFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            ++stats.frames;
            // Strictly greater, so of equally long frames the first one's event is reported.
            if (ms > stats.maxFrameMs) {
                stats.maxFrameMs = ms;
                stats.maxFrameAt = event;
            }
        }
    };
    auto command = [&](std::vector<std::string> words) {
        std::string failure;
        if (!_runner.RunCommand(words, failure)) {
            ++stats.refused;
            return false;
        }
        return true;
    };
    const int fps = _app.GetOptions().fps;
    // At least one frame, however short the time or low the rate: 0.05 s is 3 frames at 60 fps,
    // and 0.01 s rounds to 1.
    auto seconds = [&](double s) { return std::max<long long>(1, std::llround(s * fps)); };

    for (long long event = 0; event < events; ++event) {
        // The previous event may have closed the app, for instance by a back press, so this is
        // settled before the runtime is touched.
        if (!_app.Running() || _app.Runtime().QuitRequested()) {
            if (!_app.Restart()) {
                std::fprintf(stderr, "monkey: the app did not start again after event %lld\n",
                             event);
                return 1;
            }
        }
        // What a finger can reach now: interactable selectables and scroll views on screen.
        std::vector<Vector2> targets;
        std::vector<Vector2> scrollers;
        const float width = static_cast<float>(Engine::Screen::Width());
        const float height = static_cast<float>(Engine::Screen::Height());
        auto onScreen = [&](const Engine::GameObject& object) -> std::optional<Vector2> {
            // Only the centre counts: an object partly visible but centred off screen is no
            // target.
            auto centre = Engine::UiQuery::ScreenCentre(object);
            if (centre && centre->x >= 0 && centre->y >= 0 && centre->x < width &&
                centre->y < height) {
                return centre;
            }
            return std::nullopt;
        };
        for (auto* selectable : _app.Runtime().FindComponents<Engine::Selectable>()) {
            if (selectable->IsInteractable()) {
                if (auto c = onScreen(selectable->GetGameObject())) {
                    targets.push_back(*c);
                }
            }
        }
        for (auto* scroll : _app.Runtime().FindComponents<Engine::ScrollRect>()) {
            if (auto c = onScreen(scroll->GetGameObject())) {
                scrollers.push_back(*c);
            }
        }
        auto anywhere = [&] {
            // Braced initializers are evaluated left to right, so x is drawn before y and the
            // sequence for a seed stays fixed.
            return Vector2{static_cast<float>(uniform(0, width)),
                           static_cast<float>(uniform(0, height))};
        };
        auto aim = [&] {
            // One aim in ten ignores the targets. With no targets the short circuit also skips
            // that draw.
            if (targets.empty() || rng() % 10 == 0) {
                return anywhere();
            }
            return targets[pick(targets.size())];
        };

        // The roll is a percentage split by the thresholds below: 50 aimed taps, 5 holds, 12
        // drags, 4 wheel turns, 11 back presses, 8 device changes, 2 restarts, 5 taps anywhere and
        // 3 waits. The range 92 to 96 is taken by the first branch, so only 97 to 99 reach the
        // last; moving one threshold changes the share of its neighbour.
        const unsigned roll = static_cast<unsigned>(rng() % 100);
        if (roll < 50 || (roll >= 92 && roll < 97)) {  // tap, now and then anywhere
            const Vector2 p = roll < 50 ? aim() : anywhere();
            Engine::Input::InjectPointerMove(p);
            Engine::Input::InjectPointerDown(p);
            // A frame between press and release lets the app see the pointer down before it goes
            // up.
            step(1, event);
            Engine::Input::InjectPointerUp(p);
            step(1 + static_cast<long long>(pick(4)), event);
        } else if (roll < 55) {  // hold
            const Vector2 p = aim();
            Engine::Input::InjectPointerMove(p);
            Engine::Input::InjectPointerDown(p);
            step(seconds(uniform(0.2, 1.2)), event);
            Engine::Input::InjectPointerUp(p);
            step(1, event);
        } else if (roll < 67) {  // drag, mostly on a scroll view
            // With scroll views on screen, three drags in four start on one; the rest start
            // wherever `aim` points.
            const Vector2 from =
                !scrollers.empty() && rng() % 4 != 0 ? scrollers[pick(scrollers.size())] : aim();
            const Vector2 delta{static_cast<float>(uniform(-width / 2, width / 2)),
                                static_cast<float>(uniform(-height / 2, height / 2))};
            const long long frames = seconds(uniform(0.05, 0.3));
            Engine::Input::InjectPointerMove(from);
            Engine::Input::InjectPointerDown(from);
            step(1, event);
            for (long long i = 1; i <= frames; ++i) {
                // Runs up to exactly 1, so the last move lands where the pointer is released. With
                // 3 frames the moves are at 1/3, 2/3 and the full delta.
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                Engine::Input::InjectPointerMove(from + delta * t);
                step(1, event);
            }
            Engine::Input::InjectPointerUp(from + delta);
            step(1, event);
        } else if (roll < 71) {  // wheel
            const Vector2 p = !scrollers.empty() ? scrollers[pick(scrollers.size())] : anywhere();
            Engine::Input::InjectPointerMove(p);
            // `pick(11)` gives 0 to 10, so the scroll is a whole number from -5 to 5, and 0 can
            // occur.
            Engine::Input::InjectScroll(p, static_cast<float>(static_cast<int>(pick(11)) - 5));
            step(2, event);
        } else if (roll < 82) {  // back
            Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
            step(2, event);
        } else if (roll < 90) {  // device change
            // The key is picked first and then its value, so a key with many values comes up no
            // more often than one with few.
            const auto& [key, values] = DeviceChanges()[pick(DeviceChanges().size())];
            // Focus is given back only if its loss was accepted, after 0.1 to 1 s without it, so
            // later events do not run on an unfocused app.
            if (command({"device", key, values[pick(values.size())]}) &&
                std::string(key) == "focus") {
                step(seconds(uniform(0.1, 1)), event);
                command({"device", "focus", "back"});
            }
            step(1, event);
        } else if (roll < 92) {  // restart
            // A failed restart ends the run here, before the summary is printed.
            if (!command({"restart"})) {
                std::fprintf(stderr, "monkey: the app did not start again at event %lld\n", event);
                return 1;
            }
        } else {  // let time pass: timers, ads, animations
            step(seconds(uniform(0.1, 2)), event);
        }
        stats.residentKiB.push_back(ResidentKiB());
    }

    // 1000 samples give a tenth of 100, so the peaks cover samples 0 to 99 and 900 to 999. Below
    // 20 samples a tenth is one sample, and with a single sample both peaks are the same. A last
    // peak well above the first hints at memory growing over the run.
    const size_t tenth = std::max<size_t>(1, stats.residentKiB.size() / 10);
    long firstPeak = 0, lastPeak = 0;
    for (size_t i = 0; i < stats.residentKiB.size(); ++i) {
        if (i < tenth) {
            firstPeak = std::max(firstPeak, stats.residentKiB[i]);
        }
        if (i + tenth >= stats.residentKiB.size()) {
            lastPeak = std::max(lastPeak, stats.residentKiB[i]);
        }
    }
    std::fprintf(stderr,
                 "monkey: %lld events (seed %llu), %lld frames, longest frame %.1f ms of work "
                 "(event %lld), %lld device changes refused, peak memory %.1f MiB in the first "
                 "tenth, %.1f MiB in the last\n",
                 events, static_cast<unsigned long long>(seed), stats.frames, stats.maxFrameMs,
                 stats.maxFrameAt, stats.refused, static_cast<double>(firstPeak) / 1024.0,
                 static_cast<double>(lastPeak) / 1024.0);
    return 0;
}

}  // namespace Gigglewick::Shell
