#pragma once

#include "dsp/Formants.h"
#include "dsp/Svf.h"

namespace SoundForge {

/// Parallel band-passes at the formant peaks: turns a buzz into a vowel. The formants may change
/// every sample, so a voice can slide from "oo" to "ah".
class FormantFilter {
public:
    float Process(float x, const Formants& formants) {
        float y = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const double q = formants.frequency[i] / formants.bandwidth[i];
            y += static_cast<float>(formants.gain[i]) * _bands[i].Band(x, formants.frequency[i], q);
        }
        return y;
    }

private:
    Svf _bands[4];
};

}  // namespace SoundForge
