/*
 * Records from an OpenAL capture device into a clip, or feeds that clip silence by the clock when
 * no device opens. Start returns the clip at once, and Update then has to run regularly, because
 * it is what moves samples out of the device's buffer and into the recording. During a recording,
 * a null _capture selects the silent path. The device is released as soon as the recording is
 * found to have stopped.
 */
#include "engine/audio/OpenAlMicrophone.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/OpenAlConfig.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
ALCdevice* Capture(void* device) {
    return static_cast<ALCdevice*>(device);
}
}  // namespace

OpenAlMicrophone::OpenAlMicrophone() {
    // These values take effect only if nothing in the process has prepared a config earlier.
    PrepareOpenAlConfig(256, 3);
}

OpenAlMicrophone::~OpenAlMicrophone() {
    CloseCapture();
}

std::vector<std::string> OpenAlMicrophone::Devices() const {
    std::vector<std::string> names;
    const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The list is a run of NUL-terminated names ending with an empty one.
    while (list && *list) {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    const ALCchar* preferred = alcGetString(nullptr, ALC_CAPTURE_DEFAULT_DEVICE_SPECIFIER);
    if (preferred && *preferred) {
        // The default device goes first: names A, B with default B become B, A. Erasing beforehand
        // keeps it from appearing twice, and a default missing from the list is still added.
        std::erase(names, std::string(preferred));
        names.insert(names.begin(), preferred);
    }
    return names;
}

bool OpenAlMicrophone::CanCapture(std::string_view device) const {
    if (_capture && Matches(device)) {
        return true;
    }
    const std::string name(device);
    ALCdevice* probe =
        alcCaptureOpenDevice(name.empty() ? nullptr : name.c_str(), 44100, AL_FORMAT_MONO16, 4410);
    if (!probe) {
        return false;
    }
    alcCaptureCloseDevice(probe);
    return true;
}

bool OpenAlMicrophone::Matches(std::string_view device) const {
    // An empty name matches whatever device the recording uses.
    return device.empty() || device == _recording.Device();
}

std::shared_ptr<AudioClip> OpenAlMicrophone::Start(std::string_view device, bool loop,
                                                   int lengthSeconds, int frequency) {
    // Closing before Begin means a refused Begin leaves no device open.
    CloseCapture();
    if (!_recording.Begin(device, loop, lengthSeconds, frequency)) {
        return nullptr;
    }
    const std::string name(device);
    // Half a second of room: Update() drains it every frame.
    ALCdevice* capture =
        alcCaptureOpenDevice(name.empty() ? nullptr : name.c_str(), static_cast<ALCuint>(frequency),
                             AL_FORMAT_MONO16, frequency / 2);
    if (capture) {
        alcCaptureStart(capture);
        _capture = capture;
    } else {
        if (!_warned) {
            Log::Warning("Microphone: no capture device could be opened" +
                         (name.empty() ? std::string() : " ('" + name + "')") +
                         "; recordings are silent");
            _warned = true;
        }
        _silentStart = std::chrono::steady_clock::now();
        _silentFed = 0;
    }
    return _recording.Clip();
}

void OpenAlMicrophone::CloseCapture() {
    if (_capture) {
        alcCaptureStop(Capture(_capture));
        alcCaptureCloseDevice(Capture(_capture));
        _capture = nullptr;
    }
}

void OpenAlMicrophone::End(std::string_view device) {
    if (Matches(device) && _recording.IsRecording()) {
        // Samples that arrived since the last frame are still in the device, so they are fetched
        // before the recording ends; otherwise the clip would lose its tail.
        Update();
        _recording.End();
    }
    CloseCapture();
}

bool OpenAlMicrophone::IsRecording(std::string_view device) const {
    return Matches(device) && _recording.IsRecording();
}

int64_t OpenAlMicrophone::GetPosition(std::string_view device) const {
    return Matches(device) ? _recording.Position() : 0;
}

void OpenAlMicrophone::Update() {
    if (!_recording.IsRecording()) {
        CloseCapture();
        return;
    }
    if (!_capture) {
        const auto elapsed = std::chrono::steady_clock::now() - _silentStart;
        // The total due since the start is computed, not the share of one frame, so fractions are
        // not lost. At 8000 Hz, 16700 microseconds give 133 samples and 33400 give 267, so the
        // second call appends 134.
        const int64_t due = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() *
                            _recording.Frequency() / 1000000;
        _recording.AppendSilence(due - _silentFed);
        _silentFed = due;
        return;
    }
    ALCint available = 0;
    alcGetIntegerv(Capture(_capture), ALC_CAPTURE_SAMPLES, 1, &available);
    if (available <= 0) {
        return;
    }
    // Exactly the reported count is requested, since OpenAL rejects a request for more than is
    // available.
    _pcm.resize(static_cast<size_t>(available));
    _block.resize(_pcm.size());
    alcCaptureSamples(Capture(_capture), _pcm.data(), available);
    for (size_t i = 0; i < _pcm.size(); ++i) {
        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        _block[i] = static_cast<float>(_pcm[i]) / 32768.0f;
    }
    _recording.Append(_block);
    // Append may have ended the recording, in which case the device is released now, not at the
    // next Update.
    if (!_recording.IsRecording()) {
        CloseCapture();
    }
}

}  // namespace Engine
