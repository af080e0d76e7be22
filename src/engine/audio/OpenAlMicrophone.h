#pragma once

#include <chrono>
#include <vector>

#include "engine/audio/Microphone.h"
#include "engine/audio/MicrophoneRecording.h"

namespace Engine {

/// The window build's microphone: OpenAL capture. Without a capture device (a machine without
/// a sound card) recording still runs, filling the clip with silence in real time, after one
/// warning in the log.
class OpenAlMicrophone : public Microphone {
public:
    OpenAlMicrophone();
    ~OpenAlMicrophone() override;
    OpenAlMicrophone(const OpenAlMicrophone&) = delete;
    OpenAlMicrophone& operator=(const OpenAlMicrophone&) = delete;

    std::vector<std::string> Devices() const override;
    /// Opens the device for a moment to find out (while it records, the open one answers).
    bool CanCapture(std::string_view device) const override;
    std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSeconds,
                                     int frequency) override;
    void End(std::string_view device) override;
    bool IsRecording(std::string_view device) const override;
    int64_t GetPosition(std::string_view device) const override;
    void Update() override;

private:
    bool Matches(std::string_view device) const;
    void CloseCapture();

    void* _capture = nullptr;
    MicrophoneRecording _recording;
    bool _warned = false;
    std::chrono::steady_clock::time_point _silentStart;
    int64_t _silentFed = 0;
    std::vector<int16_t> _pcm;
    std::vector<float> _block;
};

}  // namespace Engine
