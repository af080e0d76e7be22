#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiQuery.h"

namespace Engine {
class GameObject;
}

namespace Gigglewick::Shell {

class Application;
class Display;
class ScenarioRunner;

/// The scenario commands that work the UI: `tap`, `click`, `down`, `up`, `hold`, `drag`, `back`,
/// `screenshot`, and the conditions `text`, `text-line`, `active`, `inactive`, `interactable`,
/// `not-interactable` (plus `screen`, `popup` and `toast` from the UI service's own file).
///
/// The pointer goes to the centre of the selected object's rectangle in screen pixels (y down)
/// and each command advances the frames its events need, so its effect can be expected on the
/// next line: a tap is a down, a frame, an up and a frame; `back` presses Escape for one frame
/// and lets it go the next. Selectors skip screens and popups that are closing.
class UiCommands {
public:
    UiCommands(ScenarioRunner& runner, Application& app, Display& display);

    /// The object a pointer or state command means, or null with `error` saying why.
    Engine::GameObject* Find(const std::string& selector, bool includeInactive,
                             std::string& error) const;
    /// Screens and popups on their way out, which selectors skip.
    void SetClosing(Engine::UiQuery::Predicate closing) { _closing = std::move(closing); }

private:
    void AddPointerCommands();
    void AddStateConditions();
    std::optional<Engine::Vector2> Centre(const std::string& command, const std::string& selector,
                                          std::string& failure) const;
    long long Frames(const std::string& seconds, std::string& failure) const;
    void Step(long long frames);

    ScenarioRunner& _runner;
    Application& _app;
    Display& _display;
    Engine::UiQuery::Predicate _closing;
};

}  // namespace Gigglewick::Shell
