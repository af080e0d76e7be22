/*
 * Adds room reverberation to a finished buffer. Each input sample, delayed by the predelay, feeds
 * eight combs side by side; their sum then runs through four all-passes in turn and is mixed with
 * the undelayed dry signal. The filters keep their history in ring buffers created anew for each
 * Apply, so calls do not affect one another.
 */
#include "dsp/Reverb.h"

#include <array>

namespace SoundForge {

namespace {

class Comb {
public:
    explicit Comb(int length) : _line(length, 0.0f) {}
    float Process(float x, float feedback, float damping) {
        // Reading before overwriting the same slot gives a delay of exactly the line's length.
        const float out = _line[_index];
        // A one-pole low-pass inside the loop, so highs fade faster with each pass. Damping 0
        // leaves the echo unchanged.
        _store = out * (1.0f - damping) + _store * damping;
        _line[_index] = x + _store * feedback;
        if (++_index == _line.size()) {
            _index = 0;
        }
        return out;
    }

private:
    Buffer _line;
    std::size_t _index = 0;
    float _store = 0.0f;
};

class AllPass {
public:
    explicit AllPass(int length) : _line(length, 0.0f) {}
    float Process(float x) {
        const float delayed = _line[_index];
        _line[_index] = x + delayed * 0.5f;
        if (++_index == _line.size()) {
            _index = 0;
        }
        return delayed - x;
    }

private:
    Buffer _line;
    std::size_t _index = 0;
};

}  // namespace

Buffer Reverb::Apply(const Buffer& input, const Settings& settings) {
    // Mutually prime lengths (in samples at 44.1 kHz) keep the echoes from lining up into a buzz.
    constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> kAllPassLengths = {556, 441, 341, 225};
    std::array<Comb, 8> combs = {
        Comb(kCombLengths[0]), Comb(kCombLengths[1]), Comb(kCombLengths[2]), Comb(kCombLengths[3]),
        Comb(kCombLengths[4]), Comb(kCombLengths[5]), Comb(kCombLengths[6]), Comb(kCombLengths[7])};
    std::array<AllPass, 4> allPasses = {AllPass(kAllPassLengths[0]), AllPass(kAllPassLengths[1]),
                                        AllPass(kAllPassLengths[2]), AllPass(kAllPassLengths[3])};
    const int predelay = Samples(settings.predelay);
    const std::size_t length = input.size() + Samples(settings.tail);
    Buffer output(length, 0.0f);
    // Must stay below 1, or the combs would never die away.
    const float feedback = static_cast<float>(settings.roomSize);
    const float damping = static_cast<float>(settings.damping);
    // A steady input builds up to 1 / (1 - feedback) in each comb: at 0.8 that is 5, or 40 over
    // all eight, which 0.04 brings down to 1.6.
    const float wet = static_cast<float>(settings.wet) * 0.04f;
    for (std::size_t i = 0; i < length; ++i) {
        // Signed, because the index is negative during the predelay. Outside the input the combs
        // receive silence and ring on.
        const long source = static_cast<long>(i) - predelay;
        const float x =
            source >= 0 && source < static_cast<long>(input.size()) ? input[source] : 0.0f;
        float sum = 0.0f;
        for (Comb& comb : combs) {
            sum += comb.Process(x, feedback, damping);
        }
        for (AllPass& allPass : allPasses) {
            sum = allPass.Process(sum);
        }
        const float dry = i < input.size() ? input[i] : 0.0f;
        output[i] = dry * static_cast<float>(settings.dry) + sum * wet;
    }
    return output;
}

}  // namespace SoundForge
