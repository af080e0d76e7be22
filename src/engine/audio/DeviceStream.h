#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// A sound device fed with a mix made elsewhere (the loopback device): one streaming source
/// whose queue is topped up to a fixed depth on every Pump(). The device's own consumption
/// paces the mix, so it never drifts from the card's clock. Internal to the audio system; it
/// switches the current OpenAL context while it works and leaves none of its own current.
class DeviceStream {
public:
    /// Renders `frames` stereo frames and returns them (interleaved, 2 * frames floats).
    using Render = std::function<std::span<const float>(int frames)>;

    DeviceStream() = default;
    ~DeviceStream();
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;

    /// Opens the device (empty name: the default); false when there is none.
    bool Open(const std::string& name, int frequency, int chunkFrames, int queueFrames);
    int Frequency() const { return _frequency; }
    const std::string& DeviceName() const { return _name; }
    /// Hands finished chunks back and renders new ones until the queue is full again.
    void Pump(const Render& render);
    void Close();

private:
    void* _device = nullptr;
    void* _context = nullptr;
    uint32_t _source = 0;
    std::vector<uint32_t> _free;
    std::deque<uint32_t> _queued;
    std::vector<int16_t> _pcm;
    std::string _name;
    int _frequency = 0;
    int _chunk = 256;
    int _queueChunks = 8;
    bool _float = false;
};

}  // namespace Engine
