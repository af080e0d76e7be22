#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/audio/Microphone.h"
#include "engine/audio/MicrophoneRecording.h"

namespace Engine {

/// The headless microphone. Given a WAV file (`--mic-input`), a recording receives the file's
/// samples from its start, mixed to mono and brought to the recording's rate, exactly as many
/// per Update() as one frame of the virtual clock at `fps` holds (AudioSystem::SamplesForFrame);
/// after the file's end, and without a file, it receives silence. In a window (`realTime`) it
/// receives as many samples as real time has passed instead, as a capture device does.
class FileMicrophone : public Microphone {
public:
    /// An empty path records silence. A file that cannot be read logs an error, then silence.
    FileMicrophone(const std::filesystem::path& input, int fps, bool realTime = false);

    static constexpr const char* DeviceName = "Headless microphone";

    std::vector<std::string> Devices() const override;
    bool CanCapture(std::string_view device) const override { return Matches(device); }
    std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSeconds,
                                     int frequency) override;
    void End(std::string_view device) override;
    bool IsRecording(std::string_view device) const override;
    int64_t GetPosition(std::string_view device) const override;
    void Update() override;

private:
    bool Matches(std::string_view device) const;
    float InputAt(int64_t index) const;

    std::vector<float> _input;
    int _inputFrequency = 0;
    int _fps;
    bool _realTime = false;
    std::chrono::steady_clock::time_point _started;
    MicrophoneRecording _recording;
    int64_t _frame = 0;
    int64_t _fed = 0;
    std::vector<float> _block;
};

}  // namespace Engine
