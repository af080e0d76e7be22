/*
 * Adds one callback to the runtime's audio phase and removes it by its id on destruction. The
 * callback holds a reference to the audio system and a raw microphone pointer, so both, like the
 * runtime, must outlive this object.
 */
#include "engine/audio/AudioFrameHook.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"

namespace Engine {

AudioFrameHook::AudioFrameHook(Runtime& runtime, AudioSystem& audio, Microphone* microphone,
                               int fps)
    : _runtime(runtime) {
    _hook = runtime.AddHook(Runtime::Phase::Audio, [&audio, microphone, fps] {
        if (microphone) {
            microphone->Update();
        }
        if (audio.Output() == AudioOutput::Loopback) {
            audio.RenderNextFrame(fps);
        } else {
            audio.Update();
        }
    });
}

AudioFrameHook::~AudioFrameHook() {
    _runtime.RemoveHook(_hook);
}

}  // namespace Engine
