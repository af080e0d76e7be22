/*
 * Feeds a recording from a decoded file held in memory as mono, or with zeros when there is none.
 * Start resets the counters and the clock, then each Update works out how many samples are due,
 * reads them through InputAt and appends them to the recording. Calls that name another device
 * leave the running recording alone.
 */
#include "engine/audio/FileMicrophone.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace Engine {

FileMicrophone::FileMicrophone(const std::filesystem::path& input, int fps, bool realTime)
    : _fps(fps > 0 ? fps : 60), _realTime(realTime) {
    if (input.empty()) {
        return;
    }
    AudioDecodeResult decoded = DecodeAudioClip(input, input.string());
    if (!decoded) {
        Log::Error("Microphone: the input " + input.string() +
                   " cannot be read; recording silence");
        return;
    }
    const AudioClip& clip = *decoded.clip;
    const auto data = clip.Data();
    const int channels = clip.Channels();
    // Averages the channels of each frame, so the sum cannot exceed the input's range: left 0.5
    // and right 0.1 give 0.3.
    _input.resize(static_cast<size_t>(clip.Samples()));
    for (size_t i = 0; i < _input.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += data[i * channels + c];
        }
        _input[i] = sum / static_cast<float>(channels);
    }
    _inputFrequency = clip.Frequency();
    Log::Info("Microphone: fed from " + input.string());
}

std::vector<std::string> FileMicrophone::Devices() const {
    return {DeviceName};
}

bool FileMicrophone::Matches(std::string_view device) const {
    return device.empty() || device == DeviceName;
}

std::shared_ptr<AudioClip> FileMicrophone::Start(std::string_view device, bool loop,
                                                 int lengthSeconds, int frequency) {
    if (!Matches(device)) {
        Log::Error("Microphone: no device named '" + std::string(device) + "'");
        return nullptr;
    }
    // Begin ends any earlier recording even when it refuses the new arguments, so a null result
    // here also means that nothing is recording.
    if (!_recording.Begin(DeviceName, loop, lengthSeconds, frequency)) {
        return nullptr;
    }
    _frame = 0;
    _fed = 0;
    _started = std::chrono::steady_clock::now();
    return _recording.Clip();
}

void FileMicrophone::End(std::string_view device) {
    if (Matches(device)) {
        _recording.End();
    }
}

bool FileMicrophone::IsRecording(std::string_view device) const {
    return Matches(device) && _recording.IsRecording();
}

int64_t FileMicrophone::GetPosition(std::string_view device) const {
    return Matches(device) ? _recording.Position() : 0;
}

// Takes an index counted at the recording's rate, not the file's. Past the file's last sample it
// returns 0.
float FileMicrophone::InputAt(int64_t index) const {
    const int rate = _recording.Frequency();
    if (_input.empty()) {
        return 0.0f;
    }
    if (_inputFrequency == rate) {
        return index < std::ssize(_input) ? _input[static_cast<size_t>(index)] : 0.0f;
    }
    // A file at another rate is read by linear interpolation; good enough for a voice.
    const double at = static_cast<double>(index) * _inputFrequency / rate;
    // With a 24000 Hz file recorded at 48000 Hz, index 3 falls at 1.5, so the result is half of
    // sample 1 plus half of sample 2.
    const auto i = static_cast<int64_t>(std::floor(at));
    // The last sample has no right neighbour to blend with and is returned as it is.
    if (i + 1 >= std::ssize(_input)) {
        return i < std::ssize(_input) ? _input[static_cast<size_t>(i)] : 0.0f;
    }
    const auto t = static_cast<float>(at - static_cast<double>(i));
    return _input[static_cast<size_t>(i)] * (1.0f - t) + _input[static_cast<size_t>(i + 1)] * t;
}

void FileMicrophone::Update() {
    if (!_recording.IsRecording()) {
        return;
    }
    int n = 0;
    if (_realTime) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - _started);
        // Counts from the start rather than from the last call, so rounding errors do not add up.
        // At 48000 Hz, 20000 microseconds make 960 samples due; with 800 already fed, 160 remain.
        n = static_cast<int>(elapsed.count() * _recording.Frequency() / 1000000 - _fed);
    } else {
        n = AudioSystem::SamplesForFrame(_recording.Frequency(), _frame++, _fps);
    }
    if (n <= 0) {
        return;
    }
    _block.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        _block[static_cast<size_t>(i)] = InputAt(_fed + i);
    }
    // Runs on when a looping clip wraps, so the file continues instead of starting over with the
    // clip.
    _fed += n;
    _recording.Append(_block);
}

}  // namespace Engine
