#pragma once

#include <vector>

#include "dsp/Buffer.h"
#include "dsp/Envelope.h"
#include "dsp/Formants.h"
#include "dsp/Random.h"

namespace SoundForge {

/// A source-filter voice: a glottal buzz (with vibrato, jitter, growl and breath) through a
/// moving formant filter. Every creature, burp, sneeze, crowd member and robot speaks through it.
class Voice {
public:
    struct Settings {
        Envelope pitch = Envelope::Constant(120.0);  ///< Hz
        Envelope amplitude = Envelope::Constant(1.0);
        /// Vowels visited along `vowelPath` (an index into this list, fractional values blend).
        std::vector<Formants> vowels = {Formants::A()};
        Envelope vowelPath = Envelope::Constant(0.0);
        double formantScale = 1.0;
        double vibratoRate = 0.0;   ///< Hz
        double vibratoDepth = 0.0;  ///< semitones
        double jitter = 0.0;        ///< semitones of slow random drift
        double roughness = 0.0;     ///< 0..1 random level of each glottal cycle (creak, growl)
        double subharmonic = 0.0;   ///< 0..1 every other cycle weaker: period doubling, a growl
        Envelope breath = Envelope::Constant(0.03);  ///< noise beside the buzz, 0..1
        double brightness = 0.5;                     ///< 0 dull .. 1 bright buzz
        double nasal = 0.0;  ///< 0..1 a nasal resonance (ducks, pigs, kazoos)
    };

    static Buffer Render(const Settings& settings, double seconds, Random& random);
};

}  // namespace SoundForge
