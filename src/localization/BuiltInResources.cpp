#include "localization/BuiltInResources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace DTools {
namespace {

struct State {
    std::map<std::string, std::string, std::less<>> registered;
    std::optional<std::vector<std::filesystem::path>> dirs;
};

State& Resources() {
    static State state;
    return state;
}

std::vector<std::filesystem::path> DirsFromEnvironment() {
    std::vector<std::filesystem::path> dirs;
    const char* value = std::getenv("GW_CONTENT_DIRS");
    if (!value) {
        return dirs;
    }
    std::string_view list(value);
    while (!list.empty()) {
        size_t colon = list.find(':');
        std::string_view dir = list.substr(0, colon);
        if (!dir.empty()) {
            dirs.emplace_back(std::string(dir));
        }
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    return dirs;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(std::string(name))) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::string TooLarge(std::string_view name, uintmax_t size) {
    return "Localization resource \"" + std::string(name) + "\" is " + std::to_string(size) +
           " bytes, more than the limit of " + std::to_string(BuiltInResources::MaxBytes) +
           "; refused";
}

}  // namespace

std::optional<std::string> BuiltInResources::ReadText(std::string_view name) {
    State& state = Resources();
    if (auto it = state.registered.find(name); it != state.registered.end()) {
        if (it->second.size() > MaxBytes) {
            Engine::Log::Error(TooLarge(name, it->second.size()));
            return std::nullopt;
        }
        return it->second;
    }
    if (!IsSafeName(name)) {
        Engine::Log::Error("Localization resource name \"" + std::string(name) +
                           "\" leaves the content folders; refused");
        return std::nullopt;
    }
    const std::string relative = "localization/" + std::string(name) + ".xml";
    for (const auto& dir : SearchDirs()) {
        std::filesystem::path path = dir / relative;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            continue;
        }
        if (size > MaxBytes) {
            Engine::Log::Error(TooLarge(name, size));
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        std::string text(static_cast<size_t>(size), '\0');
        if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
            Engine::Log::Error("Localization resource \"" + path.string() + "\" could not be read");
            return std::nullopt;
        }
        return text;
    }
    Engine::Log::Error("Localization resource \"" + std::string(name) + "\" not found (" +
                       relative + " in the content folders)");
    return std::nullopt;
}

void BuiltInResources::Register(std::string_view name, std::string text) {
    Resources().registered.insert_or_assign(std::string(name), std::move(text));
}

void BuiltInResources::Unregister(std::string_view name) {
    State& state = Resources();
    if (auto it = state.registered.find(name); it != state.registered.end()) {
        state.registered.erase(it);
    }
}

void BuiltInResources::UnregisterAll() {
    Resources().registered.clear();
}

void BuiltInResources::SetSearchDirs(std::vector<std::filesystem::path> dirs) {
    Resources().dirs = std::move(dirs);
}

void BuiltInResources::ResetSearchDirs() {
    Resources().dirs.reset();
}

std::vector<std::filesystem::path> BuiltInResources::SearchDirs() {
    State& state = Resources();
    return state.dirs ? *state.dirs : DirsFromEnvironment();
}

}  // namespace DTools
