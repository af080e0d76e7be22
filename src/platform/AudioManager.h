#pragma once

namespace Platform {

/// The phone's audio manager, as much of it as the app uses: the volume index of its output
/// streams. Indexes are whole steps from 0 (silent) to the stream's maximum; the platform keeps
/// a set index within that range. The constants are the phone's own values.
class IAudioManager {
public:
    /// The stream that music and media play on.
    static constexpr int StreamMusic = 3;
    /// `SetStreamVolume` flag: show the system's volume panel.
    static constexpr int FlagShowUi = 1;

    virtual ~IAudioManager() = default;

    /// The highest index of `stream`; 0 for a stream the device does not have.
    virtual int GetStreamMaxVolume(int stream) = 0;
    virtual int GetStreamVolume(int stream) = 0;
    /// An index outside 0 .. max is held to the nearer end.
    virtual void SetStreamVolume(int stream, int index, int flags) = 0;
};

}  // namespace Platform
