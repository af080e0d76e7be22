/*
 * Sets up a run's audio in a fixed order: assets, the mixing system, an optional recording, a
 * microphone and last the per-frame hook that drives both. The hook keeps a plain reference to the
 * system and a raw pointer to the microphone, so teardown runs the other way round.
 */
#include "engine/audio/AudioDriver.h"

#include "engine/audio/AudioAssets.h"
#include "engine/audio/FileMicrophone.h"
#include "engine/audio/OpenAlMicrophone.h"
#include "engine/core/Log.h"

namespace Engine {

AudioDriver::AudioDriver(Runtime& runtime, const AudioDriverOptions& options) : _fps(options.fps) {
    RegisterAudioAssets();
    AudioSettings settings =
        options.headless ? AudioSettings::Loopback(options.frequency) : AudioSettings{};
    if (!options.headless) {
        settings.recordable = !options.recordAudio.empty();
    }
    _system = std::make_unique<AudioSystem>(settings);
    if (!options.recordAudio.empty() && _system->StartRecording(options.recordAudio)) {
        Log::Info("Audio: recording the mix to " + options.recordAudio.string());
    }
    if (options.headless) {
        _microphone = std::make_unique<FileMicrophone>(options.micInput, options.fps);
    } else if (!options.micInput.empty()) {
        // A window fed from a file hears it in real time, as it would a person.
        _microphone = std::make_unique<FileMicrophone>(options.micInput, options.fps, true);
    } else {
        _microphone = std::make_unique<OpenAlMicrophone>();
    }
    Microphone::SetCurrent(_microphone.get());
    AttachTo(runtime);
}

void AudioDriver::AttachTo(Runtime& runtime) {
    // The old hook is removed before the new one is made; assigning alone would add the new one
    // first and leave both registered for a moment.
    _hook.reset();
    _hook = std::make_unique<AudioFrameHook>(runtime, *_system, _microphone.get(), _fps);
}

AudioDriver::~AudioDriver() {
    _hook.reset();
    // Clears the current microphone only if it is still ours, and before it is freed, so the
    // global pointer never dangles.
    if (Microphone::Current() == _microphone.get()) {
        Microphone::SetCurrent(nullptr);
    }
    _microphone.reset();
    _system.reset();
}

}  // namespace Engine
