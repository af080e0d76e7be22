#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;

/// The engine's microphone: records one device at a time into a new mono clip that fills while
/// recording goes on. A device name of "" means the default device. Whether the user allows
/// recording is not asked here (that is a platform question, answered before Start).
/// Implementations: OpenAlMicrophone (the window build) and FileMicrophone (headless, fed from
/// a WAV file in step with the virtual clock). Main thread only.
class Microphone {
public:
    virtual ~Microphone() = default;

    /// Names of the capture devices, default first. May be empty.
    virtual std::vector<std::string> Devices() const = 0;
    /// Whether a recording of `device` would hear anything: a listed name is not enough, as a
    /// machine without a sound card still lists a default device that cannot be opened.
    virtual bool CanCapture(std::string_view device) const = 0;
    /// Starts recording into a new silent clip of `lengthSeconds` at `frequency` Hz. Without
    /// `loop` recording ends by itself when the clip is full; with it, it wraps to the start.
    /// Restarting a device ends its recording first. An unknown device or a bad length or rate
    /// logs an error and gives no clip.
    virtual std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSeconds,
                                             int frequency) = 0;
    virtual void End(std::string_view device) = 0;
    virtual bool IsRecording(std::string_view device) const = 0;
    /// Sample frames written into the clip so far (where the next one goes, when looping).
    virtual int64_t GetPosition(std::string_view device) const = 0;
    /// Once per frame: moves what was captured since the last call into the clip.
    virtual void Update() = 0;

    /// The microphone of the running app (set by AudioDriver), or null when none is made.
    static Microphone* Current();
    static void SetCurrent(Microphone* microphone);
};

}  // namespace Engine
