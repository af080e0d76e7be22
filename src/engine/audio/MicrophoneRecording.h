#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip;

/// The state both microphones share: the clip being filled, the write position and whether
/// recording goes on. Samples handed to Append land at the position; a looping recording wraps,
/// another one stops when its clip is full.
class MicrophoneRecording {
public:
    /// Checks the arguments (logging why they are refused) and makes the clip.
    bool Begin(std::string_view device, bool loop, int lengthSeconds, int frequency);
    void Append(std::span<const float> mono);
    void AppendSilence(int64_t samples);
    void End() { _recording = false; }

    bool IsRecording() const { return _recording; }
    int64_t Position() const { return _position; }
    int Frequency() const { return _frequency; }
    const std::string& Device() const { return _device; }
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }

private:
    std::shared_ptr<AudioClip> _clip;
    std::string _device;
    int64_t _position = 0;
    int _frequency = 0;
    bool _loop = false;
    bool _recording = false;
};

}  // namespace Engine
