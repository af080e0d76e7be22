#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/AudioFrameHook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"

namespace Engine {

class Runtime;

struct AudioDriverOptions {
    /// Headless: loopback output rendered one frame at a time, file-fed microphone.
    bool headless = false;
    /// Frames per second of the virtual clock (headless).
    int fps = 60;
    /// `--record-audio`: the mixed output as a 16-bit PCM WAV (in a window too).
    std::filesystem::path recordAudio;
    /// `--mic-input`: what the headless microphone hears (none: silence).
    std::filesystem::path micInput;
    int frequency = 48000;
};

/// Everything audio for one run of the app: the audio system, the microphone and their place
/// in the runtime's audio phase, made from the command line's choices. Registers the audio
/// assets too. Destroy it before the runtime (players left in the tree then fall silent).
class AudioDriver {
public:
    AudioDriver(Runtime& runtime, const AudioDriverOptions& options);
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

    /// The app restarts on a fresh runtime but keeps its audio (the recording goes on):
    /// moves the audio phase to `runtime`, or out of any runtime with Detach.
    void AttachTo(Runtime& runtime);
    void Detach() { _hook.reset(); }

    AudioSystem& System() { return *_system; }
    Microphone& GetMicrophone() { return *_microphone; }

private:
    std::unique_ptr<AudioSystem> _system;
    std::unique_ptr<Microphone> _microphone;
    std::unique_ptr<AudioFrameHook> _hook;
    int _fps;
};

}  // namespace Engine
