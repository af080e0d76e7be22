/*
 * Runs the content check and gathers whatever goes wrong into one list of problem lines. `Run`
 * starts the app without stepping a frame, builds scenes and templates against its runtime, then
 * goes through models, catalogues, dictionary, fonts, sounds and pictures, and last the checks
 * registered through `AddCheck`. Error lines from the log are collected on the side by a sink and
 * merged in after the app has stopped, so that a problem both reported and logged counts once. The
 * verdict is whether the list ends up empty.
 */
#include "app/ContentValidator.h"

#include <SDL.h>
#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "catalogue/CatalogueCheck.h"
#include "catalogue/SoundsHolder.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/ContentRoots.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ImageLoader.h"
#include "engine/render3d/ModelLoader.h"
#include "engine/ui/RectTransform.h"
#include "localization/DTextSource.h"
#include "localization/DictionaryCheck.h"
#include "ui/UIService.h"

namespace Gigglewick::Shell {
namespace {
// A function-local static is built on first use, so `AddCheck` also works from a static
// initializer in another source file, whatever order those run in.
std::map<std::string, ContentValidator::Check>& Checks() {
    static std::map<std::string, ContentValidator::Check> checks;
    return checks;
}
}  // namespace

// Checks are kept by name: a second one under the same name replaces the first, and `Run` calls
// them in name order, not in the order they were added.
void ContentValidator::AddCheck(const std::string& name, Check check) {
    Checks()[name] = std::move(check);
}

namespace {

/// Problems as one printable line each: a NUL or another control byte inside a key would cut
/// the line off or garble the terminal.
std::string Printable(const std::string& text) {
    std::string out;
    // Read as unsigned, bytes from 0x80 up stay clear of the control range, so UTF-8 text passes
    // unchanged. A newline becomes the four characters \x0A.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Returns sorted content keys: paths relative to their root, with forward slashes. The set merges
// files that several roots hold under the same path, so the callers check such a key once, on the
// file `Content::Resolve` picks.
std::vector<std::string> KeysWithExtensions(const std::vector<std::string>& extensions) {
    std::set<std::string> keys;
    for (const auto& root : Engine::Content::Roots()) {
        std::error_code ec;
        // With an error_code the iterator ends the walk on a failure instead of throwing, so a
        // root that does not exist adds no keys.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Lowercased so that `.PNG` matches `.png`; the extensions passed in must be lower
            // case and include the dot.
            std::string extension = it->path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
                keys.insert(std::filesystem::relative(it->path(), root).generic_string());
            }
        }
    }
    return {keys.begin(), keys.end()};
}

/// Every clip and picture through the decoders the app plays and draws them with.
void DecodeEveryAsset(std::vector<std::string>& problems) {
    for (const std::string& key : KeysWithExtensions({".wav", ".ogg", ".flac"})) {
        std::string error;
        auto path = Engine::Content::Resolve(key, &error);
        // An unresolved key gets an empty result, which stands for failure; the message then takes
        // its reason from `error`, not from the decoder.
        auto decoded =
            path ? Engine::DecodeAudioClip(*path, key, false) : Engine::AudioDecodeResult{};
        if (!decoded) {
            problems.push_back(key + ": cannot be played: " + (path ? decoded.error : error));
        }
    }
    for (const std::string& key : KeysWithExtensions({".png"})) {
        std::string error;
        auto path = Engine::Content::Resolve(key, &error);
        SDL_Surface* surface = path ? Engine::ImageLoader::Load(*path, error) : nullptr;
        if (!surface) {
            problems.push_back(key + ": cannot be drawn: " + error);
        }
        // Freeing a null surface does nothing, so the failed case needs no branch.
        SDL_FreeSurface(surface);
    }
}

/// Every special entry of the catalogues opens a screen the UI service has a template for.
void CheckSpecialScreens(Engine::Runtime& runtime, std::vector<std::string>& problems) {
    // The templates are looked up in the running UI service; without one there is nothing to
    // compare with, and no problem is added.
    auto* ui = runtime.FindComponent<Velvik::Core::Services::UI::UIService>(true);
    if (!ui) {
        return;
    }
    for (const std::string& key : Gigglewick::CatalogueCheck::CatalogueKeys()) {
        auto holder = Engine::ConfigAsset::Load<Gigglewick::SoundsHolder>(key);
        if (!holder) {
            continue;
        }
        for (const auto& special : holder->SpecialScreens()) {
            if (!ui->Screens().FindTemplate(special->ScreenType())) {
                problems.push_back(key + ": special entry \"" + special->nameKey +
                                   "\": no screen template of type " +
                                   std::to_string(static_cast<int>(special->ScreenType())));
            }
        }
    }
}

}  // namespace

bool ContentValidator::Run(Application& app) {
    std::vector<std::string> problems;
    // What the loaders log as errors while the app and its content load counts too: the
    // validation then passes only what the app can run.
    std::vector<std::string> logged;
    // The sink holds a reference to `logged`, so it must be removed before this function returns.
    // It goes in before `Start` to catch start-up errors.
    const int sink = Engine::Log::AddSink([&logged](const Engine::LogEntry& e) {
        if (e.level == Engine::LogLevel::Error) {
            logged.push_back(e.message);
        }
    });
    // Building needs a runtime, but the scenes must not start: run none of their frames.
    Options options = app.GetOptions();
    Engine::Log::SetConsoleEnabled(false);
    if (!app.Start()) {
        problems.push_back("the app does not start (see the log above)");
    }
    // Scenes, templates and screens need the runtime, so a failed start skips them. The checks
    // after this block still run, and one pass reports as much as it can.
    if (app.Running()) {
        // Configuration assets read again, so the errors of those the start loaded are seen.
        Engine::ConfigAsset::ClearCache();
        for (const std::string& scene : app.Runtime().BuildList()) {
            // Each scene is built into its own scratch scene, which is destroyed at the end of the
            // iteration.
            Engine::Scene scratch(scene, -1);
            Engine::Prefab::LoadSceneContent(scene, scratch, &problems);
        }
        for (const std::string& key : Engine::Content::List("templates", ".json")) {
            Engine::GameObject* copy = Engine::Prefab::Instantiate(key, nullptr, &problems);
            // Screens, popups, toasts and widgets are laid out inside a canvas by their root.
            const bool placed =
                key.starts_with("templates/screens/") || key.starts_with("templates/popups/") ||
                key.starts_with("templates/ui/") || key.starts_with("templates/widgets/");
            if (copy && placed && !copy->GetComponent<Engine::RectTransform>()) {
                problems.push_back(key +
                                   ": its root has no RectTransform, which every UI "
                                   "template needs to be placed");
            }
        }
        CheckSpecialScreens(app.Runtime(), problems);
    }
    // Models are loaded straight from their files, so they are checked even when the app did not
    // start.
    for (const std::string& key : Engine::Content::List("models", ".json")) {
        std::string error;
        auto file = Engine::Content::Resolve(key, &error);
        if (!file || !Engine::ModelLoader::LoadFile(*file, &error)) {
            problems.push_back(key + ": " + error);
        }
    }
    Gigglewick::CatalogueCheck::Run(problems);
    for (std::string& p : DTools::DictionaryCheck::RunOnAppDictionary(
             Gigglewick::CatalogueCheck::LocalizationKeys())) {
        problems.push_back(std::move(p));
    }
    {
        // The dictionary and the fonts as the app loads them.
        DTools::DTextSource dictionary;
        // No result is read from the dictionary or the fonts here: their failures count through
        // the error lines the sink collects.
        dictionary.resource = "Localization";
        dictionary.Init(false);
        Engine::FontLibrary fonts;
        fonts.Load(Engine::ContentRoots::FromEnvironment());
    }
    DecodeEveryAsset(problems);
    for (auto& [name, check] : Checks()) {
        check(problems);
    }
    // The app stops while the sink is still in place, so errors logged during shutdown count too.
    app.Stop();
    Engine::Log::RemoveSink(sink);
    Engine::Log::SetConsoleEnabled(true);
    for (const std::string& line : logged) {
        // Containment either way means the same problem: with "a.json: bad" listed, the log line
        // "Loader: a.json: bad" adds nothing. Added lines join `problems`, so a repeated log line
        // is dropped as well.
        const bool known = std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
            return line.find(p) != std::string::npos || p.find(line) != std::string::npos;
        });
        if (!known) {
            problems.push_back(line);
        }
    }
    for (const auto& p : problems) {
        std::fprintf(stderr, "content: %s\n", Printable(p).c_str());
    }
    std::fprintf(stderr, "content: %zu problem%s\n", problems.size(),
                 problems.size() == 1 ? "" : "s");
    return problems.empty();
}

}  // namespace Gigglewick::Shell
