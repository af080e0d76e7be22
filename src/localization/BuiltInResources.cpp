/*
 * Finds a named text, first among those registered in memory and then in the content files. A file
 * name has to pass the key check before it is resolved, and its size is tested before it is read.
 * Each failure is logged and ends in an empty optional, so callers need only test the result.
 */
#include "localization/BuiltInResources.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace DTools {
namespace {

// Built on first use, so registering is possible even during static initialization. The
// transparent comparator lets `find` take a `string_view` without building a string.
std::map<std::string, std::string, std::less<>>& Registered() {
    static std::map<std::string, std::string, std::less<>> registered;
    return registered;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void RefuseTooLarge(std::string_view name, uintmax_t size) {
    Engine::Log::Error("Localization resource " + Quoted(name) + " is " + std::to_string(size) +
                       " bytes, more than the limit of " +
                       std::to_string(BuiltInResources::MaxBytes) + "; refused");
}

}  // namespace

std::string BuiltInResources::KeyOf(std::string_view name) {
    return "localization/" + std::string(name) + ".xml";
}

std::optional<std::string> BuiltInResources::ReadText(std::string_view name) {
    auto& registered = Registered();
    // A registered text is found before the name is checked, so its name need not be usable as a
    // file path.
    if (auto it = registered.find(name); it != registered.end()) {
        // Exactly 4,194,304 bytes still pass; one more is refused, as for files.
        if (it->second.size() > MaxBytes) {
            RefuseTooLarge(name, it->second.size());
            return std::nullopt;
        }
        return it->second;
    }
    const std::string key = KeyOf(name);
    if (std::string refused = Engine::Content::CheckKey(key);
        !refused.empty() || name.find('\0') != std::string_view::npos) {
        Engine::Log::Error("Localization resource name " + Quoted(name) +
                           " leaves the content roots; refused");
        return std::nullopt;
    }
    if (Engine::Content::Roots().empty()) {
        // Nobody has set the roots yet (a tool or a test without the app's start-up).
        Engine::Content::InitRoots({});
    }
    std::string error;
    std::optional<std::filesystem::path> path = Engine::Content::Resolve(key, &error);
    if (!path) {
        Engine::Log::Error("Localization resource " + Quoted(name) + " not found: " + error);
        return std::nullopt;
    }
    std::error_code code;
    // On an error `file_size` returns the largest possible value, so without the `code` test it
    // would be reported as a huge file. Such an error is left for the read below to meet.
    if (uintmax_t size = std::filesystem::file_size(*path, code); !code && size > MaxBytes) {
        RefuseTooLarge(name, size);
        return std::nullopt;
    }
    // The limit is passed again because the file may change after its size was taken.
    std::optional<std::string> text = Engine::Content::ReadText(key, &error, MaxBytes);
    if (!text) {
        Engine::Log::Error("Localization resource " + Quoted(name) +
                           " could not be read: " + error);
    }
    return text;
}

void BuiltInResources::Register(std::string_view name, std::string text) {
    // A second text under the same name replaces the first.
    Registered().insert_or_assign(std::string(name), std::move(text));
}

void BuiltInResources::Unregister(std::string_view name) {
    auto& registered = Registered();
    // The iterator form is used because erasing by key would need a `std::string` built from the
    // name.
    if (auto it = registered.find(name); it != registered.end()) {
        registered.erase(it);
    }
}

void BuiltInResources::UnregisterAll() {
    Registered().clear();
}

}  // namespace DTools
