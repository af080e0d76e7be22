/*
 * Feeds arbitrary bytes to the loaders of saves, templates, models, catalogues, fonts, device
 * profiles and platform files, and aborts the process when a stated property does not hold. A
 * caller finds a handler by name in a fixed table and passes it the bytes. Some handlers parse in
 * memory; others write the bytes to a scratch folder and let the app's loaders read them back.
 * Input that a loader refuses is a normal result. The scratch folder, the runtime and the config
 * cache outlive a single input, so handlers clear what could affect the next one.
 */
#include "ContentFuzzInputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "catalogue/CatalogueCheck.h"
#include "core/Base64.h"
#include "core/DataService.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render3d/ModelLoader.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/NotificationCenter.h"
#include "platform/sim/SimDevice.h"

namespace Gigglewick::Fuzz {
namespace {

namespace fs = std::filesystem;

// The explicit length keeps zero bytes inside the input, where a C string would end at the first
// one.
std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Aborting, unlike returning an error, stops the process at the very input that broke the
// property, with the reason already on stderr.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

/// A scratch folder of this process, first in the content roots, so inputs are read by key
/// through the app's own loaders; the authored content stays behind it.
const fs::path& Scratch() {
    // The static runs this setup once, at the first call. It also silences the console log, which
    // handlers that do not come through here do for themselves.
    static const fs::path dir = [] {
        Engine::Log::SetConsoleEnabled(false);
        std::error_code ec;
        // On Linux /dev/shm is held in memory, so rewriting a file for each input costs no disk
        // access. The error_code form returns false instead of throwing where the folder is
        // missing.
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side from overwriting each other's inputs.
        fs::path d = base / ("gw_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d / "catalogues");
        fs::create_directories(d / "scenes");
        fs::create_directories(d / "data");
        std::vector<fs::path> roots = {d};
        // When set, the variable replaces the compiled-in content folders; the scratch folder
        // stays first either way.
        if (const char* env = std::getenv("GW_CONTENT_DIRS")) {
            std::string list = env;
            // Splits on colons and skips empty parts: "a::b" gives "a" and "b". The condition is
            // <= because start ends at size + 1 after the last part, and an empty list takes one
            // pass that adds nothing.
            for (size_t start = 0; start <= list.size();) {
                size_t end = list.find(':', start);
                if (end == std::string::npos) {
                    end = list.size();
                }
                if (end > start) {
                    roots.emplace_back(list.substr(start, end - start));
                }
                start = end + 1;
            }
        } else {
            roots.emplace_back(GW_CONTENT_BUILD_DIR);
            roots.emplace_back(GW_CONTENT_SOURCE_DIR);
        }
        Engine::Content::SetRoots(roots);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Scratch(), ignored);
        });
        return d;
    }();
    return dir;
}

void WriteScratch(const std::string& key, const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a loader opens it. Truncation matters because a shorter input would otherwise keep the tail
    // of a longer one. The key's folder must be one that Scratch creates.
    std::ofstream(Scratch() / key, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Engine::Runtime& SharedRuntime() {
    static std::unique_ptr<Engine::Runtime> runtime = [] {
        // The content roots are set before the runtime exists. One runtime then serves all inputs,
        // so handlers must remove the objects they make in it.
        Scratch();
        return std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(60));
    }();
    return *runtime;
}

// Whatever a stored record decodes to is saved back as a record that decodes to the same,
// with no field repaired.
void GameDataInput(const uint8_t* data, size_t size) {
    // The comma expression silences the log once, on the first call, and yields the true that
    // initialises the static.
    static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    using Velvik::Core::Services::DataService;
    using Velvik::Core::Services::GameData;
    // Raw bytes are tried both as the stored text and as the JSON inside it.
    const std::string raw = Text(data, size);
    for (int form = 0; form < 2; ++form) {
        GameData out;
        std::string error;
        std::vector<std::string> repairs;
        // Encoding the bytes on the second pass gets them through the Base64 layer, so the JSON
        // and field checks are reached even when the raw input is not valid Base64.
        const std::string text = form == 0 ? raw : Velvik::Core::Tools::Base64::Encode(raw);
        if (!DataService::Decode(text, out, error, &repairs)) {
            if (error.empty()) {
                Broken("a refusal without a reason");
            }
            continue;
        }
        GameData back;
        std::vector<std::string> again;
        // Repairs are allowed on the first decode, since the input may be damaged. This second
        // decode reads the encoder's own output, so it must succeed with an empty repair list.
        if (!DataService::Decode(DataService::Encode(out), back, error, &again)) {
            Broken("the encoder wrote what the decoder refuses: " + error);
        }
        if (!again.empty()) {
            Broken("the encoder wrote a field the decoder repairs: " + again.front());
        }
        // Compares the two decoded records, not the texts, because the first decode may have
        // repaired the input.
        if (!(back == out)) {
            Broken("a record changed on its way through a save");
        }
    }
}

void TemplateInput(const uint8_t* data, size_t size) {
    Engine::Runtime& runtime = SharedRuntime();
    (void)runtime;
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value
    // and the input is simply dropped.
    nlohmann::json root = nlohmann::json::parse(Text(data, size), nullptr, false);
    if (root.is_discarded()) {
        return;
    }
    std::vector<std::string> errors;
    // The "objects" key selects the path: {"objects": []} is loaded as a scene, while {"name":
    // "A"} or an array goes to the template branch.
    if (root.is_object() && root.contains("objects")) {
        // A scene: read by key like every scene.
        WriteScratch("scenes/Fuzz.json", data, size);
        Engine::Scene scratch("scenes/Fuzz.json", -1);
        Engine::Prefab::LoadSceneContent("scenes/Fuzz.json", scratch, &errors);
    } else {
        Engine::TemplateAsset asset;
        asset.key = "templates/Fuzz.json";
        asset.root = std::move(root);
        // The collected errors are not judged: a template may be refused or built in part, and the
        // property is that loading and destroying it does not crash.
        if (Engine::GameObject* copy = Engine::Prefab::Instantiate(asset, nullptr, &errors)) {
            Engine::DestroyImmediate(copy);
        }
    }
    // Whatever loading left at the top of the active scene is removed, or it would pile up in the
    // shared runtime. The pointers are copied first because destroying a root changes the list
    // being walked.
    std::vector<Engine::GameObject*> roots;
    for (const auto& object : runtime.ActiveScene().Roots()) {
        roots.push_back(object.get());
    }
    for (Engine::GameObject* object : roots) {
        Engine::DestroyImmediate(object);
    }
}

void ModelInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string error;
    auto model = Engine::ModelLoader::Parse(Text(data, size), "Fuzz.json", &error);
    if (!model && error.empty()) {
        Broken("a refused model without a reason");
    }
}

void CatalogueInput(const uint8_t* data, size_t size) {
    Scratch();
    WriteScratch("catalogues/Fuzz.json", data, size);
    // The key is the same for each input, so a cached asset would hide the new bytes. Clearing
    // again after the check leaves nothing from this input in the cache.
    Engine::ConfigAsset::ClearCache();
    std::vector<std::string> problems;
    Gigglewick::CatalogueCheck::CheckOne("catalogues/Fuzz.json", problems);
    Engine::ConfigAsset::ClearCache();
}

void FontsInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::vector<std::string> problems;
    auto config = Engine::FontLibrary::ParseConfig(Text(data, size), "fonts.json", problems);
    if (!config) {
        return;
    }
    // Face files are not opened: only the configuration is outside input here.
    Engine::FontLibrary library;
    for (auto& [family, names] : config->families) {
        library.SetFamily(family, names);
    }
    for (auto& [language, names] : config->languages) {
        library.SetLanguageFaces(language, names);
    }
    // Lookups start once all families and languages are set. Besides the configured languages, a
    // fixed pair is asked for at the end, whether or not the configuration names it.
    for (auto& [language, names] : config->languages) {
        (void)library.Faces("Regular", language);
    }
    (void)library.Faces("Bold", "ja-JP");
}

void DeviceInput(const uint8_t* data, size_t size) {
    Scratch();
    nlohmann::json profile = nlohmann::json::parse(Text(data, size), nullptr, false);
    if (profile.is_discarded()) {
        return;
    }
    Platform::Sim::SimDevice device(Scratch() / "data");
    std::string error;
    if (!device.LoadProfile(profile, error) && error.empty()) {
        Broken("a refused device profile without a reason");
    }
}

void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Whatever a crash left in the event file, the events that read stay and a new one follows.
void AnalyticsInput(const uint8_t* data, size_t size) {
    const fs::path file = Scratch() / "data" / Platform::AnalyticsEventLog::kFileName;
    WriteFile(file, data, size);
    // Counted before the append, as the baseline for the check below. The log is then opened on
    // the damaged file, as after a crash.
    const auto before = Platform::AnalyticsEventLog::Read(file);
    Platform::AnalyticsEventLog log(file);
    if (!log.Append("2026-12-25T19:00:00Z", "FUZZ_EVENT", nlohmann::json::object())) {
        Broken("an append to a writable event file failed");
    }
    const auto after = Platform::AnalyticsEventLog::Read(file);
    // Three readable events must become four, with the new one last. If the new event were joined
    // to a half-written line, it would not read back as a record of its own. The check uses the
    // count and the last name.
    if (after.size() != before.size() + 1 || after.back().name != "FUZZ_EVENT") {
        Broken("an appended event was lost or an earlier one changed");
    }
}

/// A notification file of any content reads, lists and is replaced by a good one.
void NotificationsInput(const uint8_t* data, size_t size) {
    Platform::Sim::SimDevice device(Scratch() / "data");
    const fs::path file = Scratch() / "data" / Platform::NotificationCenter::kFileName;
    WriteFile(file, data, size);
    // Read before the centre is made, so this is what the damaged file itself yields.
    const auto state = Platform::NotificationCenter::Read(file);
    (void)Platform::NotificationCenter::Describe(state);
    Platform::NotificationCenter center(device, nullptr);
    // The check below expects this call to rewrite the file with the new channel and as many
    // scheduled entries as were read from the damaged one.
    center.RegisterChannel({"FUZZ", "Fuzz", "", 3});
    const auto saved = Platform::NotificationCenter::Read(file);
    if (saved.scheduled.size() != state.scheduled.size() || saved.channels.empty()) {
        Broken("a saved notification list does not read back");
    }
    std::error_code ec;
    // Removed so that the next device made on this folder does not find it; a failure to remove is
    // ignored.
    fs::remove(file, ec);
}

}  // namespace

// The names are the keys that FindTarget matches. The vector is static and constant, so pointers
// to its entries stay valid for callers.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"gamedata", GameDataInput},   {"templates", TemplateInput},
        {"models", ModelInput},        {"catalogues", CatalogueInput},
        {"fonts", FontsInput},         {"devices", DeviceInput},
        {"analytics", AnalyticsInput}, {"notifications", NotificationsInput},
    };
    return targets;
}

// The match is exact and case-sensitive, and an unknown name gives null. The name itself must not
// be null, as strcmp reads it.
const Target* FindTarget(const char* name) {
    for (const Target& t : Targets()) {
        if (std::strcmp(t.name, name) == 0) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace Gigglewick::Fuzz
