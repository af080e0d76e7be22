/*
 * Models a phone's media volume as one step number that outlives the app. The constructor takes
 * the saved step and then lets a device profile override it. After that, device keys and the app
 * both change it through SetIndex, which saves, logs, shows the panel and passes the new gain on,
 * in that order. Device input is validated and refused when out of range, while the app's own
 * calls are clamped.
 */
#include "platform/sim/SimAudioManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"

namespace Platform::Sim {

namespace {
constexpr const char* kStateFile = "SimulatedPhone.json";
}

SimAudioManager::SimAudioManager(SimDevice& device)
    : _statePath(device.PersistentDataPath().empty() ? std::filesystem::path()
                                                     : device.PersistentDataPath() / kStateFile) {
    // The phone keeps its media volume from one run of the app to the next; a profile that names
    // a volume starts there instead.
    if (!_statePath.empty()) {
        std::ifstream in(_statePath);
        // Parsing without exceptions turns a damaged file into a value that is not an object, so
        // the test below rejects it and the default step stays.
        const nlohmann::json saved =
            in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (saved.is_object() && saved.contains("volume") && saved["volume"].is_number_integer()) {
            // A saved 40 becomes 15. A fraction or a quoted number is not an integer and is
            // ignored.
            _index = std::clamp(saved["volume"].get<int>(), 0, MaxIndex);
        }
    }
    // A profile read before this manager existed keeps its `volume` in the state.
    const auto& state = device.State();
    if (auto it = state.find("volume"); it != state.end()) {
        std::string error;
        // A profile may write 9 or "9"; dump turns the bare number into the same text. This goes
        // through SetIndex, so it also counts as a panel request, though no presenter is attached
        // yet.
        if (!ApplyKey(it->is_string() ? it->get<std::string>() : it->dump(), error)) {
            Engine::Log::Error("Device profile: " + error);
        }
    }
    device.RegisterKey("volume",
                       [this](const std::string& v, std::string& e) { return ApplyKey(v, e); });
}

bool SimAudioManager::ApplyKey(const std::string& value, std::string& error) {
    // At most two plain digits, so stoi can neither throw nor overflow. "-1", "+5" and "007" are
    // refused here, and "16" by the range test below.
    const bool digits =
        !value.empty() && value.size() <= 2 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int index = digits ? std::stoi(value) : -1;
    if (index < 0 || index > MaxIndex) {
        error = "volume takes a step 0.." + std::to_string(MaxIndex) + ", not \"" + value + "\"";
        return false;
    }
    // As the phone's keys do, a change from outside the app shows the panel.
    SetIndex(index, true);
    return true;
}

int SimAudioManager::GetStreamMaxVolume(int stream) {
    return stream == StreamMusic ? MaxIndex : 0;
}

int SimAudioManager::GetStreamVolume(int stream) {
    return stream == StreamMusic ? _index : 0;
}

void SimAudioManager::SetStreamVolume(int stream, int index, int flags) {
    if (stream != StreamMusic) {
        Engine::Log::Warning("[SimAudioManager] no stream " + std::to_string(stream) +
                             " on this device; only media (" + std::to_string(StreamMusic) +
                             ") is simulated");
        return;
    }
    SetIndex(std::clamp(index, 0, MaxIndex), (flags & FlagShowUi) != 0);
}

// Step 5 of 15 is a third of the range and gives a gain of about 0.11; both ends stay exact at 0
// and 1.
float SimAudioManager::GainForIndex(int index) {
    const float fraction =
        static_cast<float>(std::clamp(index, 0, MaxIndex)) / static_cast<float>(MaxIndex);
    return fraction * fraction;
}

// The immediate call brings the output to the current step without waiting for a change. An empty
// function detaches the listener.
void SimAudioManager::SetOutputGainListener(std::function<void(float)> listener) {
    _listener = std::move(listener);
    if (_listener) {
        _listener(OutputGain());
    }
}

void SimAudioManager::SetPanelPresenter(std::function<void(int index, int max)> presenter) {
    _presenter = std::move(presenter);
}

// Expects an index already within 0..MaxIndex. An unchanged step writes no file and calls no
// listener, but can still show the panel.
void SimAudioManager::SetIndex(int index, bool showPanel) {
    const bool changed = index != _index;
    if (changed) {
        _index = index;
        Persist();
        // Only changes are logged: a dragged slider sets the same step every frame.
        Engine::Log::Info("[SimAudioManager] media volume " + std::to_string(_index) + "/" +
                          std::to_string(MaxIndex));
    }
    if (showPanel) {
        ++_panelShows;
        if (_presenter) {
            _presenter(_index, MaxIndex);
        }
    }
    if (changed && _listener) {
        _listener(OutputGain());
    }
}

}  // namespace Platform::Sim

namespace Platform::Sim {

void SimAudioManager::Persist() {
    if (_statePath.empty() || !Services::DataFolderWritable()) {
        return;
    }
    // Written beside and renamed over, so a run that dies mid-write leaves the old volume.
    std::filesystem::path temp = _statePath;
    // The temporary file sits in the same folder, so the rename stays within one file system.
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"volume", _index}}.dump() << '\n';
        // The flush brings out write errors that buffering would hide, and also fails if the file
        // never opened. The enclosing scope closes the file before the rename.
        if (!out.flush()) {
            ec = std::make_error_code(std::errc::io_error);
        }
    }
    if (!ec) {
        std::filesystem::rename(temp, _statePath, ec);
    }
    // Warns once per run, since a dragged slider could otherwise repeat the message at each step.
    if (ec && !_persistWarned) {
        _persistWarned = true;
        Engine::Log::Warning("[SimAudioManager] cannot keep the media volume in " +
                             _statePath.string() + ": " + ec.message());
    }
}

}  // namespace Platform::Sim
