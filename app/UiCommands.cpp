/*
 * Gives scenario scripts a pointer, a few keys, screenshots and checks on what the screen shows. A
 * pointer command turns its selector into a screen point with `Centre`, injects input there and
 * steps the app so that it takes the input in. A condition looks its object up through `Find` when
 * it is tested and fills in a `Result`. Wrong arguments go to `error`, which ends a wait, while an
 * object that cannot be found goes to `found`, so `wait-until` can wait for it. The pointer's
 * state lives in the engine's input, so a press can last across commands.
 */
#include "app/UiCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/Application.h"
#include "app/Display.h"
#include "app/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Gigglewick::Shell {

namespace {

using Result = ScenarioRunner::Result;

// Accepts only a finite number that takes up the whole text: `1.5x`, `nan` and `inf` are refused.
bool ParseFloat(const std::string& text, double& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

std::string Quoted(const std::string& selector) {
    return "'" + selector + "'";
}

/// The object's own label, else the first active label below it (a button's caption).
const Engine::TextLabel* LabelOf(const Engine::GameObject& object) {
    if (auto* label = object.GetComponent<Engine::TextLabel>()) {
        return label;
    }
    return object.GetComponentInChildren<Engine::TextLabel>(false);
}

/// Why an object is not interactable, or empty when it is.
std::string NotInteractableBecause(const Engine::GameObject& object) {
    if (auto* selectable = object.GetComponent<Engine::Selectable>()) {
        if (!selectable->Interactable()) {
            return "its own interactable switch is off";
        }
    }
    // Climbs from the object through its parents, and the nearest group that is switched off is
    // named. A group's own switch is tested before its ignore flag, so a group that cuts off its
    // parents can still block what lies below it.
    for (const Engine::GameObject* node = &object; node; node = node->Parent()) {
        auto* group = node->GetComponent<Engine::CanvasGroup>();
        if (group && !group->Interactable()) {
            return "the canvas group on '" + node->Name() + "' is not interactable";
        }
        if (group && group->IgnoreParentGroups()) {
            break;
        }
    }
    return {};
}

// True when one object is the other or lies anywhere above it. A button and its caption share a
// branch; two buttons side by side under one parent do not.
bool SameBranch(const Engine::GameObject* a, const Engine::GameObject* b) {
    for (const Engine::GameObject* up = a; up; up = up->Parent()) {
        if (up == b) {
            return true;
        }
    }
    for (const Engine::GameObject* up = b; up; up = up->Parent()) {
        if (up == a) {
            return true;
        }
    }
    return false;
}

/// Why an object is not active in the hierarchy, or empty when it is.
std::string InactiveBecause(const Engine::GameObject& object) {
    // Starts at the object itself, so its own switch is named before a parent's, and the nearest
    // parent before one further up.
    for (const Engine::GameObject* node = &object; node; node = node->Parent()) {
        if (!node->ActiveSelf()) {
            return node == &object ? "inactive" : "inactive (its parent '" + node->Name() + "' is)";
        }
    }
    return {};
}

}  // namespace

// The runner keeps lambdas that hold `this`, so this object has to outlive the last command or
// condition the runner calls.
UiCommands::UiCommands(ScenarioRunner& runner, Application& app, Display& display)
    : _runner(runner), _app(app), _display(display) {
    AddPointerCommands();
    AddStateConditions();
}

// Checks that the app runs before any query, so that a script whose app has quit gets a plain
// reason.
Engine::GameObject* UiCommands::Find(const std::string& selector, bool includeInactive,
                                     std::string& error) const {
    if (!_app.Running()) {
        error = "the app is not running";
        return nullptr;
    }
    Engine::UiQuery::Options options;
    options.includeInactive = includeInactive;
    options.closing = _closing;
    return Engine::UiQuery::Find(selector, options, &error);
}

// Finds the point a pointer command acts on, among active objects only. No object or no rect
// transform gives nothing and sets `failure`; a centre that is off the screen or covered only logs
// a warning, and the command goes on with it.
std::optional<Engine::Vector2> UiCommands::Centre(const std::string& command,
                                                  const std::string& selector,
                                                  std::string& failure) const {
    std::string error;
    Engine::GameObject* object = Find(selector, false, error);
    if (!object) {
        failure = command + " " + selector + ": " + error;
        return std::nullopt;
    }
    auto centre = Engine::UiQuery::ScreenCentre(*object);
    if (!centre) {
        failure = command + " " + selector + ": '" + object->Name() + "' has no rect transform";
        return centre;
    }
    // The pointer goes where a finger would, so whatever lies on top there (or shows where the
    // object is clipped away) takes it. The device does the same, but it is rarely what a
    // script means: say so.
    if (centre->x < 0 || centre->y < 0 ||
        centre->x >= static_cast<float>(Engine::Screen::Width()) ||
        centre->y >= static_cast<float>(Engine::Screen::Height())) {
        Engine::Log::Warning(command + " " + selector + ": its centre is off the screen");
    } else if (auto* events = Engine::EventSystem::Current()) {
        Engine::Graphic* hit = events->Raycast(*centre);
        // A hit on the object's child or parent is expected, such as a button's caption; no hit at
        // all passes without a warning too.
        if (hit && !SameBranch(&hit->GetGameObject(), object)) {
            Engine::Log::Warning(command + " " + selector +
                                 ": at its centre the pointer lands on '" +
                                 hit->GetGameObject().Name() + "'");
        }
    }
    return centre;
}

// Gives -1 with `failure` set for a bad number, which callers must test before stepping. At 60 fps
// 0.25 gives 15 frames.
long long UiCommands::Frames(const std::string& seconds, std::string& failure) const {
    double s = 0;
    if (!ParseFloat(seconds, s) || s < 0 || s > 86400) {
        failure = "\"" + seconds + "\" is not a number of seconds";
        return -1;
    }
    return std::llround(s * _app.GetOptions().fps);
}

// Ends early once the app stops running, which can happen in the middle of a command.
void UiCommands::Step(long long frames) {
    for (long long i = 0; i < frames && _app.Running(); ++i) {
        _app.StepFrame();
    }
}

void UiCommands::AddPointerCommands() {
    // The press and the release each get a frame. Without the first the app would take them in
    // together, as in `click`; the second lets the release take effect before the script's next
    // line.
    _runner.AddCommand("tap", [this](const auto& args, std::string& failure) {
        if (args.size() != 1) {
            failure = "tap takes a selector";
            return false;
        }
        auto p = Centre("tap", args[0], failure);
        if (!p) {
            return false;
        }
        Engine::Input::InjectPointerMove(*p);
        Engine::Input::InjectPointerDown(*p);
        Step(1);
        Engine::Input::InjectPointerUp(*p);
        Step(1);
        return true;
    });
    // A mouse click quicker than a frame: the press and the release reach the app together.
    _runner.AddCommand("click", [this](const auto& args, std::string& failure) {
        if (args.size() != 1) {
            failure = "click takes a selector";
            return false;
        }
        auto p = Centre("click", args[0], failure);
        if (!p) {
            return false;
        }
        Engine::Input::InjectPointerMove(*p);
        Engine::Input::InjectPointerDown(*p);
        Engine::Input::InjectPointerUp(*p);
        Step(1);
        return true;
    });
    // Leaves the pointer down, so the lines that follow can check the pressed state; `up` lets go.
    _runner.AddCommand("down", [this](const auto& args, std::string& failure) {
        if (args.size() != 1) {
            failure = "down takes a selector";
            return false;
        }
        auto p = Centre("down", args[0], failure);
        if (!p) {
            return false;
        }
        Engine::Input::InjectPointerMove(*p);
        Engine::Input::InjectPointerDown(*p);
        Step(1);
        return true;
    });
    _runner.AddCommand("up", [this](const auto& args, std::string& failure) {
        if (!args.empty()) {
            failure = "up takes no arguments";
            return false;
        }
        if (!Engine::Input::PointerHeld()) {
            failure = "up: the pointer is not down";
            return false;
        }
        // Releases where the pointer is now, since `up` has no selector to find a point by.
        Engine::Input::InjectPointerUp(Engine::Input::PointerPosition());
        Step(1);
        return true;
    });
    _runner.AddCommand("hold", [this](const auto& args, std::string& failure) {
        if (args.size() != 2) {
            failure = "hold takes a selector and seconds";
            return false;
        }
        // The seconds are read before the object is looked up, so a bad number fails before
        // anything is pressed.
        const long long frames = Frames(args[1], failure);
        if (frames < 0) {
            return false;
        }
        auto p = Centre("hold", args[0], failure);
        if (!p) {
            return false;
        }
        Engine::Input::InjectPointerMove(*p);
        Engine::Input::InjectPointerDown(*p);
        // At least one frame, so `hold` for 0 seconds does the same as `tap`.
        Step(std::max(1LL, frames));
        Engine::Input::InjectPointerUp(*p);
        Step(1);
        return true;
    });
    _runner.AddCommand("drag", [this](const auto& args, std::string& failure) {
        double dx = 0, dy = 0;
        if (args.size() != 4 || !ParseFloat(args[1], dx) || !ParseFloat(args[2], dy)) {
            failure = "drag takes a selector, DX and DY in screen pixels, and seconds";
            return false;
        }
        const long long frames = Frames(args[3], failure);
        if (frames < 0) {
            return false;
        }
        auto from = Centre("drag", args[0], failure);
        if (!from) {
            return false;
        }
        const Engine::Vector2 delta{static_cast<float>(dx), static_cast<float>(dy)};
        Engine::Input::InjectPointerMove(*from);
        Engine::Input::InjectPointerDown(*from);
        // The press gets its own frame at the starting point, so the app sees it there before the
        // pointer moves.
        Step(1);
        // One move per frame, evenly along the way, as a finger would go.
        const long long steps = std::max(1LL, frames);
        // Each point is worked out from the start and not from the one before, so no rounding adds
        // up. With DX 60 over 0.1 s at 60 fps there are 6 steps of 10 pixels, and the last, with t
        // = 1, lands on the full distance.
        for (long long i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Engine::Input::InjectPointerMove(*from + delta * t);
            Step(1);
        }
        // Lets go where the last move ended, so the release adds no movement of its own.
        Engine::Input::InjectPointerUp(*from + delta);
        Step(1);
        return true;
    });
    _runner.AddCommand("wheel", [this](const auto& args, std::string& failure) {
        double notches = 0;
        // Fractions and negative numbers pass; beyond 1000 either way is refused.
        if (args.size() != 2 || !ParseFloat(args[1], notches) || std::fabs(notches) > 1000) {
            failure = "wheel takes a selector and a number of notches";
            return false;
        }
        auto p = Centre("wheel", args[0], failure);
        if (!p) {
            return false;
        }
        Engine::Input::InjectPointerMove(*p);
        Engine::Input::InjectScroll(*p, static_cast<float>(notches));
        Step(1);
        return true;
    });
    _runner.AddCommand("back", [this](const auto& args, std::string& failure) {
        if (!args.empty()) {
            failure = "back takes no arguments";
            return false;
        }
        // Down for one frame, released the next, so a second back is a fresh press.
        Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
        Step(2);
        return true;
    });
    // A key pressed for one frame: F1 opens the developer panel.
    _runner.AddCommand("key", [this](const auto& args, std::string& failure) {
        static const std::map<std::string, Engine::KeyCode> keys{
            {"F1", Engine::KeyCode::F1},         {"Return", Engine::KeyCode::Return},
            {"Space", Engine::KeyCode::Space},   {"Tab", Engine::KeyCode::Tab},
            {"Escape", Engine::KeyCode::Escape}, {"Backspace", Engine::KeyCode::Backspace}};
        // A wrong count of arguments is sent to the same failure as an unknown key name.
        auto it = args.size() == 1 ? keys.find(args[0]) : keys.end();
        if (it == keys.end()) {
            failure = "key takes F1, Return, Space, Tab, Escape or Backspace";
            return false;
        }
        Engine::Input::InjectKeyPress(it->second);
        Step(2);
        return true;
    });
    _runner.AddCommand("screenshot", [this](const auto& args, std::string& failure) {
        if (args.size() != 1 || args[0].empty()) {
            failure = "screenshot takes a file name";
            return false;
        }
        // An absolute path is used as given; a relative one goes below the screenshot folder of
        // the options, or below the current folder when that is empty.
        std::filesystem::path path(args[0]);
        if (path.is_relative()) {
            const auto& dir = _app.GetOptions().screenshotDir;
            path = (dir.empty() ? std::filesystem::current_path() : dir) / path;
        }
        std::string error;
        if (!_display.Screenshot(path, error)) {
            failure = "screenshot " + args[0] + ": " + error;
            return false;
        }
        return true;
    });
}

void UiCommands::AddStateConditions() {
    // `text`: the whole label; `text-line`: one of its lines (a list shown in one label).
    for (bool wholeText : {true, false}) {
        const std::string name = wholeText ? "text" : "text-line";
        // The captures are copies, because the runner calls the lambda after the loop's variables
        // are gone.
        _runner.AddCondition(name, [this, name, wholeText](const auto& args) {
            Result r;
            if (args.size() != 2) {
                r.error = "expect " + name + " takes a selector and \"TEXT\"";
                return r;
            }
            r.expected = Quoted(args[0]) + (wholeText ? " to show \"" : " to show a line \"") +
                         args[1] + "\"";
            std::string error;
            Engine::GameObject* object = Find(args[0], false, error);
            if (!object) {
                r.found = error;
                return r;
            }
            const Engine::TextLabel* label = LabelOf(*object);
            if (!label) {
                r.found = "no label on '" + object->Name() + "'";
                return r;
            }
            const std::string& text = label->GetText();
            r.found = "\"" + text + "\"";
            if (wholeText) {
                r.holds = text == args[1];
                return r;
            }
            // `<=` lets the empty line after a final break count. In "a\n", of size 2, the first
            // turn compares "a" and goes on from 2, the second compares an empty line there and
            // goes on from 3, which ends the loop.
            for (size_t start = 0; start <= text.size();) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) {
                    end = text.size();
                }
                if (text.compare(start, end - start, args[1]) == 0) {
                    r.holds = true;
                    break;
                }
                start = end + 1;
            }
            return r;
        });
    }
    for (bool wantActive : {true, false}) {
        _runner.AddCondition(
            wantActive ? "active" : "inactive", [this, wantActive](const auto& args) {
                Result r;
                if (args.size() != 1) {
                    r.error = std::string("expect ") + (wantActive ? "active" : "inactive") +
                              " takes a selector";
                    return r;
                }
                r.expected = Quoted(args[0]) + (wantActive ? " active" : " inactive");
                std::string error;
                // Inactive objects have to be included here, or `inactive` could never hold. An
                // object that does not exist meets neither condition.
                Engine::GameObject* object = Find(args[0], true, error);
                if (!object) {
                    r.found = error;
                    return r;
                }
                const std::string why = InactiveBecause(*object);
                r.found = why.empty() ? "active" : why;
                // Holds when no reason was found and `active` is wanted, or when a reason was
                // found and `inactive` is wanted.
                r.holds = why.empty() == wantActive;
                return r;
            });
    }
    // Numbers the eye judges (a pressed button's shrink, a slider's position), to two decimals.
    auto addNumber = [this](const std::string& name, auto read) {
        // `read` takes the number from the object; when it has none it returns nothing and puts
        // the reason in `found`, and the condition stays unmet.
        _runner.AddCondition(name, [this, name, read](const auto& args) {
            Result r;
            double wanted = 0;
            if (args.size() != 2 || !ParseFloat(args[1], wanted)) {
                r.error = "expect " + name + " takes a selector and a number";
                return r;
            }
            r.expected = Quoted(args[0]) + " at " + name + " " + args[1];
            std::string error;
            Engine::GameObject* object = Find(args[0], false, error);
            if (!object) {
                r.found = error;
                return r;
            }
            std::optional<float> value = read(*object, r.found);
            if (!value) {
                return r;
            }
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", *value);
            r.found = name + " " + text;
            // Half of the second decimal either way: against 0.95, 0.947 holds and 0.94 does not.
            // The third decimal printed shows how near a miss was.
            r.holds = std::fabs(*value - wanted) <= 0.005;
            return r;
        });
    };
    addNumber("scale", [](const Engine::GameObject& object, std::string&) -> std::optional<float> {
        // Reads x alone, so a scale that differs between the axes is judged by its width.
        return object.GetTransform().LocalScale().x;
    });
    addNumber("value",
              [](const Engine::GameObject& object, std::string& found) -> std::optional<float> {
                  // The first kind found decides, in the order slider, scrollbar, scroll view; a
                  // scroll view reports its vertical position only.
                  if (auto* slider = object.GetComponent<Engine::Slider>()) {
                      return slider->Value();
                  }
                  if (auto* bar = object.GetComponent<Engine::Scrollbar>()) {
                      return bar->Value();
                  }
                  if (auto* scroll = object.GetComponent<Engine::ScrollRect>()) {
                      return scroll->NormalizedPosition().y;
                  }
                  found = "no slider, scrollbar or scroll view on '" + object.Name() + "'";
                  return std::nullopt;
              });
    for (bool want : {true, false}) {
        const std::string name = want ? "interactable" : "not-interactable";
        _runner.AddCondition(name, [this, want, name](const auto& args) {
            Result r;
            if (args.size() != 1) {
                r.error = "expect " + name + " takes a selector";
                return r;
            }
            r.expected = Quoted(args[0]) + (want ? " interactable" : " not interactable");
            std::string error;
            // Only active objects are looked up, so an inactive one fails `not-interactable` as
            // well as `interactable`.
            Engine::GameObject* object = Find(args[0], false, error);
            if (!object) {
                r.found = error;
                return r;
            }
            const std::string why = NotInteractableBecause(*object);
            r.found = why.empty() ? "interactable" : "not interactable: " + why;
            r.holds = why.empty() == want;
            return r;
        });
    }
}

}  // namespace Gigglewick::Shell
