/*
 * Writes incoming mono samples into a clip at a moving position. Begin must succeed before Append
 * has any effect, and AppendSilence goes through Append, so both wrap or stop in the same way.
 */
#include "engine/audio/MicrophoneRecording.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

bool MicrophoneRecording::Begin(std::string_view device, bool loop, int lengthSeconds,
                                int frequency) {
    // Cleared before the checks, so a refused call still ends the previous recording, though its
    // clip and position stay readable.
    _recording = false;
    if (lengthSeconds <= 0 || lengthSeconds > 3600) {
        Log::Error("Microphone: cannot record " + std::to_string(lengthSeconds) +
                   " s; the length must lie in 1..3600 s");
        return false;
    }
    if (frequency < 1000 || frequency > 192000) {
        Log::Error("Microphone: cannot record at " + std::to_string(frequency) + " Hz");
        return false;
    }
    _clip = AudioClip::CreateSilent("Microphone", int64_t{lengthSeconds} * frequency, 1, frequency);
    _device = std::string(device);
    _position = 0;
    _frequency = frequency;
    _loop = loop;
    _recording = true;
    return true;
}

void MicrophoneRecording::Append(std::span<const float> mono) {
    while (_recording && !mono.empty()) {
        // At least 1 while recording, because a full clip either wraps or stops below. With 100
        // samples of room and 256 given, a looping clip takes 100, then 156 from its start;
        // otherwise the 156 are dropped.
        const int64_t room = _clip->Samples() - _position;
        const size_t n = static_cast<size_t>(std::min<int64_t>(room, std::ssize(mono)));
        _clip->SetData(mono.first(n), _position);
        _position += static_cast<int64_t>(n);
        mono = mono.subspan(n);
        if (_position >= _clip->Samples()) {
            if (_loop) {
                _position = 0;
            } else {
                _recording = false;
            }
        }
    }
}

void MicrophoneRecording::AppendSilence(int64_t samples) {
    static const std::vector<float> zeros(4096, 0.0f);
    while (_recording && samples > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(samples, std::ssize(zeros)));
        Append(std::span(zeros).first(n));
        samples -= static_cast<int64_t>(n);
    }
}

}  // namespace Engine
