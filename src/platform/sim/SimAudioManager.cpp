#include "platform/sim/SimAudioManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"

namespace Platform::Sim {

SimAudioManager::SimAudioManager(SimDevice& device) {
    // A profile read before this manager existed keeps its `volume` in the state.
    const auto& state = device.State();
    if (auto it = state.find("volume"); it != state.end()) {
        std::string error;
        if (!ApplyKey(it->is_string() ? it->get<std::string>() : it->dump(), error)) {
            Engine::Log::Error("Device profile: " + error);
        }
    }
    device.RegisterKey("volume",
                       [this](const std::string& v, std::string& e) { return ApplyKey(v, e); });
}

bool SimAudioManager::ApplyKey(const std::string& value, std::string& error) {
    const bool digits =
        !value.empty() && value.size() <= 2 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int index = digits ? std::stoi(value) : -1;
    if (index < 0 || index > MaxIndex) {
        error = "volume takes a step 0.." + std::to_string(MaxIndex) + ", not \"" + value + "\"";
        return false;
    }
    SetIndex(index, false);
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

float SimAudioManager::GainForIndex(int index) {
    const float fraction =
        static_cast<float>(std::clamp(index, 0, MaxIndex)) / static_cast<float>(MaxIndex);
    return fraction * fraction;
}

void SimAudioManager::SetOutputGainListener(std::function<void(float)> listener) {
    _listener = std::move(listener);
    if (_listener) {
        _listener(OutputGain());
    }
}

void SimAudioManager::SetIndex(int index, bool showPanel) {
    if (showPanel) {
        ++_panelShows;
    }
    if (index == _index) {
        return;
    }
    _index = index;
    // Only changes are logged: a dragged slider sets the same step every frame.
    Engine::Log::Info("[SimAudioManager] media volume " + std::to_string(_index) + "/" +
                      std::to_string(MaxIndex) + (showPanel ? ", volume panel shown" : ""));
    if (_listener) {
        _listener(OutputGain());
    }
}

}  // namespace Platform::Sim
