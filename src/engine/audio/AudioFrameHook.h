#pragma once

namespace Engine {

class AudioSystem;
class Microphone;
class Runtime;

/// Plugs audio into the runtime's audio phase (after rendering, before end-of-frame tasks and
/// deferred destroys) for as long as it lives. Each frame the microphone (if any) takes in its
/// frame of input first, so a recording started in this frame's Update gets its first samples
/// now; then the audio system mixes: headless (loopback output) exactly one frame of samples of
/// the virtual clock at `fps`, in a window Update() (which also drives a silent run).
class AudioFrameHook {
public:
    AudioFrameHook(Runtime& runtime, AudioSystem& audio, Microphone* microphone, int fps);
    ~AudioFrameHook();
    AudioFrameHook(const AudioFrameHook&) = delete;
    AudioFrameHook& operator=(const AudioFrameHook&) = delete;

private:
    Runtime& _runtime;
    int _hook;
};

}  // namespace Engine
