/*
 * Keeps the simulated phone's state and turns text settings into it. Apply looks a key up in _keys
 * and hands the text to its handler; LoadProfile sends a JSON profile through the same handlers,
 * so profile values and changes at run time pass the same checks. Now adds up the start instant,
 * the engine's running time and the travel offset. A key has to be registered before a profile
 * that sets it is loaded: without a handler its value is kept in the state but not applied.
 */
#include "platform/sim/SimDevice.h"

#include <cctype>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"

namespace Platform::Sim {
namespace {

bool ParseInstant(const std::string& text, std::chrono::system_clock::time_point& out) {
    if (text == "now") {
        out = std::chrono::system_clock::now();
        return true;
    }
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    if (in.fail()) {
        return false;
    }
    // timegm takes the fields as UTC, so the same text gives the same instant in whatever time
    // zone the host runs.
    out = std::chrono::system_clock::from_time_t(timegm(&tm));
    return true;
}

bool ParseInsets(const std::string& text, int& top, int& bottom) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    auto number = [](const std::string& part, int& out) {
        // At most four digits, so the int cannot overflow before the range check. Signs, spaces
        // and a second comma fail as non-digits.
        if (part.empty() || part.size() > 4) {
            return false;
        }
        out = 0;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return false;
            }
            out = out * 10 + (c - '0');
        }
        return out <= 4096;
    };
    return number(text.substr(0, comma), top) && number(text.substr(comma + 1), bottom);
}

}  // namespace

SimDevice::SimDevice(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)), _start(std::chrono::system_clock::now()) {
    RegisterKey("clock", [this](const std::string& v, std::string& e) { return ApplyClock(v, e); });
    RegisterKey("language", [this](const std::string& v, std::string& e) {
        SystemLanguage language = ParseSystemLanguage(v);
        // Unknown may also be asked for by name, so it is an error just when the text was
        // something else.
        if (language == SystemLanguage::Unknown && v != "Unknown") {
            e = "unknown language \"" + v + "\"";
            return false;
        }
        _language = language;
        return true;
    });
    // A new phone has no insets until its profile or a `device insets` says otherwise.
    Engine::Screen::SetSafeAreaInsets({});
    RegisterKey("insets", [](const std::string& v, std::string& e) {
        int top = 0, bottom = 0;
        if (!ParseInsets(v, top, bottom)) {
            e = "insets takes TOP,BOTTOM in pixels (0 to 4096 each), not \"" + v + "\"";
            return false;
        }
        Engine::Screen::SetSafeAreaInsets({top, bottom, 0, 0});
        return true;
    });
}

bool SimDevice::ParseDuration(const std::string& text, std::chrono::seconds& out) {
    long long total = 0;
    size_t i = 0;
    bool any = false;
    while (i < text.size()) {
        // A sign holds for one amount and the next starts at plus again: "-1d6h" is -86400 + 21600
        // = -64800 seconds.
        int sign = 1;
        if (text[i] == '+' || text[i] == '-') {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
        }
        size_t digits = i;
        long long amount = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            amount = amount * 10 + (text[i] - '0');
            // Checked after each digit, so neither the amount nor its product with 86400 can
            // overflow.
            if (amount > 100'000'000) {
                return false;
            }
            ++i;
        }
        if (i == digits || i >= text.size()) {
            return false;
        }
        long long unit = text[i] == 'd'   ? 86400
                         : text[i] == 'h' ? 3600
                         : text[i] == 'm' ? 60
                         : text[i] == 's' ? 1
                                          : 0;
        if (unit == 0) {
            return false;
        }
        ++i;
        total += sign * amount * unit;
        any = true;
    }
    out = std::chrono::seconds(total);
    return any;
}

bool SimDevice::ApplyClock(const std::string& value, std::string& error) {
    std::chrono::seconds delta{};
    // Shifts add up: "+1d" and then "-6h" leave the offset 18 hours further on. The leading sign
    // is required here, though ParseDuration itself can do without it.
    if (!value.empty() && (value[0] == '+' || value[0] == '-') && ParseDuration(value, delta)) {
        _offset += delta;
        return true;
    }
    std::chrono::system_clock::time_point instant;
    // Now() already contains the old offset, so adding that back cancels it. With start 0, 10 s
    // elapsed and offset 100, asking for 500 gives 500 - 110 + 100 = 490, and Now() then reads 0 +
    // 10 + 490 = 500.
    if (ParseInstant(value, instant)) {
        // An absolute time: the device reads it now and runs on from there.
        _offset = std::chrono::duration_cast<std::chrono::seconds>(instant - Now()) + _offset;
        return true;
    }
    error = "clock takes +DURATION, -DURATION (d h m s), YYYY-MM-DDTHH:MM:SS or now, not \"" +
            value + "\"";
    return false;
}

bool SimDevice::LoadProfile(const nlohmann::json& profile, std::string& error) {
    if (!profile.is_object()) {
        error = "a device profile is a JSON object";
        return false;
    }
    // A merge patch: nested objects are merged, other values replaced, and a null removes its key
    // from the state.
    _state.merge_patch(profile);
    if (profile.contains("clockStart")) {
        if (!profile["clockStart"].is_string() ||
            !ParseInstant(profile["clockStart"].get<std::string>(), _start)) {
            error = "clockStart must be \"now\" or YYYY-MM-DDTHH:MM:SS";
            return false;
        }
    }
    for (auto& [key, value] : profile.items()) {
        // Objects and keys without a handler are skipped, not refused; they can still be read
        // through State().
        if (key == "clockStart" || !_keys.contains(key) || value.is_object()) {
            continue;
        }
        // Handlers take text, so a number such as 5 is passed on as "5", while strings go without
        // their JSON quotes.
        std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (!Apply(key, text, error)) {
            return false;
        }
    }
    return true;
}

bool SimDevice::Apply(const std::string& key, const std::string& value, std::string& error) {
    auto it = _keys.find(key);
    if (it == _keys.end()) {
        error = "unknown device key \"" + key + "\"";
        return false;
    }
    return it->second(value, error);
}

void SimDevice::RegisterKey(const std::string& key, KeyHandler handler) {
    _keys[key] = std::move(handler);
}

std::chrono::system_clock::time_point SimDevice::Now() const {
    auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(Engine::Time::RealtimeSinceStartup()));
    return _start + elapsed + _offset;
}

// Call this right before the engine's clock goes back to zero. With start 09:00 and 600 s elapsed,
// the start becomes 09:10 and Now() carries on from there; without the reset the 600 s would count
// twice.
void SimDevice::CarryOverElapsedTime() {
    _start += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(Engine::Time::RealtimeSinceStartup()));
}

std::string SimDevice::Description() const {
    std::string model = _state.value("model", std::string("Simulated phone"));
    return model + ", language " + std::string(SystemLanguageName(_language));
}

}  // namespace Platform::Sim
