#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/AudioManager.h"

namespace Platform::Sim {

class SimDevice;

/// The simulated phone's audio manager: one media stream of 16 steps (index 0 .. 15). The index
/// is the phone's own state: it is kept in `SimulatedPhone.json` in the data folder and read at
/// the next start. A device profile's `volume` key overrides it (7 when neither has one), and
/// `device volume N` moves it while the app runs, as the phone's volume keys would.
///
/// A desktop has no system mixer stage of its own, so the stream's level is handed to whoever
/// plays the sound: the output-gain listener receives a gain in 0..1 now and after every change
/// (the app joins it to the engine's output). The curve is the square of index / max, a common
/// fader taper that is nearer to heard loudness than a straight line (step 7 is about −13 dB);
/// 0 is silent, 15 full level.
/// NOTE: The device keeps a handler bound to this object; keep it alive as long as the device.
class SimAudioManager final : public IAudioManager {
public:
    static constexpr int MaxIndex = 15;
    static constexpr int DefaultIndex = 7;

    explicit SimAudioManager(SimDevice& device);

    int GetStreamMaxVolume(int stream) override;
    int GetStreamVolume(int stream) override;
    void SetStreamVolume(int stream, int index, int flags) override;

    /// The media stream's gain on the output, 0..1.
    float OutputGain() const { return GainForIndex(_index); }
    static float GainForIndex(int index);
    /// Called at once with the current gain and then after every change of the index.
    void SetOutputGainListener(std::function<void(float)> listener);

    /// How often a change asked to show the volume panel.
    int PanelShows() const { return _panelShows; }
    /// Draws the phone's volume panel for a set that asks for it, also when the step stays (the
    /// shell's window and screenshots have one; without it no panel shows).
    void SetPanelPresenter(std::function<void(int index, int max)> presenter);

private:
    bool ApplyKey(const std::string& value, std::string& error);
    void SetIndex(int index, bool showPanel);
    void Persist();

    std::filesystem::path _statePath;
    bool _persistWarned = false;
    int _index = DefaultIndex;
    int _panelShows = 0;
    std::function<void(float)> _listener;
    std::function<void(int, int)> _presenter;
};

}  // namespace Platform::Sim
