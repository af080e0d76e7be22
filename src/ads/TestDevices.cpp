/*
 * Reads the device list from a JSON setting and keeps, in file order, the entries that have the
 * form of an identifier. An unreadable or misshapen file gives an empty list, while a bad entry is
 * logged and skipped without losing the others.
 */
#include "ads/TestDevices.h"

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace Ads {
namespace {
constexpr const char* kKey = "config/TestDevices.json";

bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}
}  // namespace

std::vector<std::string> TestDevices::GetTestDevices() {
    std::string error;
    auto text = Engine::Content::ReadText(kKey, &error);
    // The `false` turns parse exceptions off: bad JSON becomes a discarded value, which fails the
    // object test below just as the null from a failed read does.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<std::string> out;
    if (!j.is_object() || !j.contains("devices") || !j["devices"].is_array()) {
        Engine::Log::Error(std::string(kKey) + ": " +
                           (text ? "expected {\"devices\": [\"id\", ...]}" : error));
        return out;
    }
    for (const auto& id : j["devices"]) {
        if (id.is_string() && IsDeviceId(id.get<std::string>())) {
            out.push_back(id.get<std::string>());
        } else {
            Engine::Log::Error(std::string(kKey) + ": " + id.dump() +
                               " is not a test-device identifier (32 hexadecimal characters)");
        }
    }
    return out;
}

}  // namespace Ads
