#pragma once

#include "dsp/Buffer.h"

namespace SoundForge {

/// A mono room: parallel damped feedback combs into series all-passes. `Apply` returns the dry
/// signal with the wet tail mixed in, lengthened by `tail` seconds so the room can ring out.
class Reverb {
public:
    struct Settings {
        double roomSize = 0.8;  ///< comb feedback, 0.7 small room .. 0.95 cathedral
        double damping = 0.3;   ///< 0 bright .. 1 dark
        double wet = 0.25;
        double dry = 1.0;
        double tail = 0.6;       ///< seconds added to the end
        double predelay = 0.01;  ///< seconds
    };

    static Buffer Apply(const Buffer& input, const Settings& settings);
};

}  // namespace SoundForge
