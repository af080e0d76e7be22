/*
 * Gives scenario scripts their checks on the app's UI service, plus one command that opens a
 * popup. Register installs it all in one call: it hands the closing test to the UI commands, then
 * adds capture-free handlers to the runner. Each condition checks its arguments first and reports
 * bad ones through error; otherwise it looks the service up afresh and fills in expected, found
 * and holds. The name tables work both ways, turning script text into enum values and enum values
 * into readable messages.
 */
#include "app/UiServiceConditions.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "app/ScenarioRunner.h"
#include "app/UiCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "ui/UIScreenTypeNames.h"
#include "ui/UIService.h"

namespace Gigglewick::Shell {

namespace {

using ProjectConstants::UIPopupType;
using ProjectConstants::UIScreenType;
using Velvik::Core::Services::UI::UIPopup;
using Velvik::Core::Services::UI::UIScreen;
using Velvik::Core::Services::UI::UIService;
using Velvik::Core::Services::UI::UIToast;
using Result = ScenarioRunner::Result;

// The reference keeps the array type, size included, from which the templates below deduce N; a
// plain auto would decay to a pointer.
constexpr auto& kScreens = ProjectConstants::kUIScreenTypeNames;

// The popup types a script can ask for. One that is not listed is refused even by number, and
// shows up in messages as its number.
constexpr std::pair<const char*, UIPopupType> kPopups[] = {
    {"FailConection", UIPopupType::FailConection},
    {"Daily", UIPopupType::Daily},
    {"PremiumSoundsOffer", UIPopupType::PremiumSoundsOffer},
};

/// A type by name ("Main", or "UIScreenType.Main") or by value ("2").
template <class Enum, size_t N>
std::optional<Enum> ParseType(const std::string& text,
                              const std::pair<const char*, Enum> (&names)[N],
                              const std::string& prefix) {
    // The prefix goes only when a dot follows it: UIScreenType.Main becomes Main, and plain Main
    // stays as it is.
    std::string name = text.rfind(prefix + ".", 0) == 0 ? text.substr(prefix.size() + 1) : text;
    for (const auto& [n, value] : names) {
        if (name == n) {
            return value;
        }
    }
    // Names are tried before numbers. The whole text must parse, so 2x is refused because parsing
    // stops at the x, and the number must belong to a table entry, so a cast never yields an
    // unlisted value.
    int32_t number = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && ptr == name.data() + name.size()) {
        for (const auto& entry : names) {
            if (static_cast<int32_t>(entry.second) == number) {
                return entry.second;
            }
        }
    }
    return std::nullopt;
}

// Falls back to the number for a value outside the table, so a message can still tell what was
// found.
template <class Enum, size_t N>
std::string NameOf(Enum value, const std::pair<const char*, Enum> (&names)[N]) {
    for (const auto& [n, v] : names) {
        if (v == value) {
            return n;
        }
    }
    return std::to_string(static_cast<int32_t>(value));
}

template <size_t N, class Enum>
std::string NameList(const std::pair<const char*, Enum> (&names)[N]) {
    std::string out;
    for (const auto& entry : names) {
        out += (out.empty() ? "" : ", ") + std::string(entry.first);
    }
    return out;
}

// Null when no runtime exists or no such component is found. It is asked on every use, so no
// handler holds a pointer from an earlier runtime.
UIService* Service() {
    return Engine::Runtime::Exists() ? Engine::Runtime::Current().FindComponent<UIService>()
                                     : nullptr;
}

// One object is tested for all three components, and an object with none of them does not count as
// closing.
bool IsClosing(const Engine::GameObject& object) {
    if (auto* screen = object.GetComponent<UIScreen>(); screen && screen->IsClosing()) {
        return true;
    }
    if (auto* popup = object.GetComponent<UIPopup>(); popup && popup->IsClosing()) {
        return true;
    }
    auto* toast = object.GetComponent<UIToast>();
    return toast && toast->IsClosing();
}

}  // namespace

void UiServiceConditions::Register(ScenarioRunner& runner, UiCommands& commands) {
    commands.SetClosing(IsClosing);

    runner.AddCondition("screen", [](const auto& args) {
        Result r;
        std::optional<UIScreenType> wanted;
        // The size test comes first so that args[0] is read only when it exists; past this check
        // wanted holds a value.
        if (args.size() != 1 || !(wanted = ParseType(args[0], kScreens, "UIScreenType"))) {
            r.error = "expect screen takes one of " + NameList(kScreens);
            return r;
        }
        r.expected = "screen " + NameOf(*wanted, kScreens);
        UIService* service = Service();
        UIScreen* open = service ? service->Screens().OpenedScreen() : nullptr;
        if (!open) {
            r.found = service ? "no screen open" : "no UI service";
            return r;
        }
        r.found = "screen " + NameOf(open->ScreenType(), kScreens);
        r.holds = open->ScreenType() == *wanted;
        return r;
    });
    runner.AddCondition("popup", [](const auto& args) {
        Result r;
        std::optional<UIPopupType> wanted;
        // With none, wanted stays empty, so each later read of it sits behind a test of this flag.
        const bool none = args.size() == 1 && args[0] == "none";
        if (args.size() != 1 || (!none && !(wanted = ParseType(args[0], kPopups, "UIPopupType")))) {
            r.error = "expect popup takes none or one of " + NameList(kPopups);
            return r;
        }
        r.expected = none ? "no popup" : "popup " + NameOf(*wanted, kPopups) + " on top";
        UIService* service = Service();
        // A missing service also leaves top null, so it is reported as no popup.
        UIPopup* top = service ? service->Popups().TopPopup() : nullptr;
        r.found = top ? "popup " + NameOf(top->PopupType(), kPopups) + " on top" : "no popup";
        r.holds = none ? top == nullptr : top && top->PopupType() == *wanted;
        return r;
    });
    // For pictures and checks of a popup that no flow of the current build opens yet.
    runner.AddCommand("open-popup", [](const auto& args, std::string& failure) {
        std::optional<UIPopupType> type;
        if (args.size() != 1 || !(type = ParseType(args[0], kPopups, "UIPopupType"))) {
            failure = "open-popup takes one of " + NameList(kPopups);
            return false;
        }
        UIService* service = Service();
        if (!service) {
            failure = "open-popup: no UI service";
            return false;
        }
        if (!service->Popups().OpenPopup(
                std::make_shared<Velvik::Core::Services::UI::PopupOpenProperties>(*type))) {
            failure = "open-popup: no template of type " + NameOf(*type, kPopups);
            return false;
        }
        return true;
    });
    runner.AddCondition("toast", [](const auto& args) {
        Result r;
        if (args.size() != 1) {
            r.error = "expect toast takes \"TEXT\" or none";
            return r;
        }
        // The word none is reserved for the absence of a toast, so an open toast that reads none
        // does not satisfy it.
        const bool none = args[0] == "none";
        r.expected = none ? "no toast" : "toast \"" + args[0] + "\"";
        UIService* service = Service();
        UIToast* toast = service ? service->Toasts().OpenedToast() : nullptr;
        if (!toast) {
            r.found = "no toast";
            r.holds = none;
            return r;
        }
        const std::string text = toast->Label() ? toast->Label()->GetText() : std::string();
        r.found = "toast \"" + text + "\"";
        r.holds = !none && text == args[0];
        return r;
    });
}

}  // namespace Gigglewick::Shell
