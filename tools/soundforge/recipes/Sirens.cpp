// Sirens and Whistles. Electronic sirens are a square-ish tone swept by a pattern through a
// horn's band-pass; mechanical ones are rougher; whistles are breathy sines.

#include <cmath>
#include <functional>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Noise.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "dsp/Svf.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// Shared by most of the sirens and two of the whistles.
Reverb::Settings Street() {
    return {.roomSize = 0.84, .damping = 0.4, .wet = 0.3, .tail = 0.8, .predelay = 0.02};
}

/// A siren tone whose frequency is `pattern(t)`; `harshness` 0 pure .. 1 rasping.
Buffer Siren(const std::function<double(double)>& pattern, double seconds, double harshness) {
    Oscillator square(Wave::Square);
    Oscillator sine(Wave::Sine);
    Buffer tone = Signal::Render(seconds, [&](double t) {
        // The pattern is evaluated once per sample and both oscillators get the same frequency, so
        // the square and the sine move together.
        const double f = pattern(t);
        // Fades of 30 ms in and 80 ms out keep the ends from clicking, wherever the pattern
        // happens to be.
        const double fade = std::fmin(1.0, std::fmin(t / 0.03, (seconds - t) / 0.08));
        // The two weights add up to 1, so `harshness` changes the timbre without piling one full
        // tone on the other.
        return (square.Next(f) * harshness + sine.Next(f) * (1.0 - harshness)) * fade;
    });
    Signal::Filter(tone, Biquad(FilterType::Peak, 1500.0, 0.8, 5.0));
    Signal::Filter(tone, Biquad(FilterType::LowPass, 5000.0, 0.7));
    return tone;
}

Buffer PoliceSiren(Random&) {
    // The wail: slow rises and falls.
    Buffer siren = Siren(
        [](double t) {
            // The position in the 1.6 s wail, from 0 up to 1.
            const double cycle = std::fmod(t, 1.6) / 1.6;
            // The first 60% of the cycle rises from 0 to 1 and the remaining 40% falls back, so
            // the drop is quicker than the climb.
            const double shape = cycle < 0.6 ? cycle / 0.6 : 1.0 - (cycle - 0.6) / 0.4;
            // A quarter of a sine rounds off the top of the sweep between 650 and 1450 Hz. At t =
            // 0.48 the cycle is 0.3 and the shape 0.5, which gives about 1216 Hz.
            return 650.0 + 800.0 * std::sin(shape * 1.5707963);
        },
        3.3, 0.55);
    return Reverb::Apply(siren, Street());
}

Buffer Ambulance(Random&) {
    // The two-tone "nee-naw".
    Buffer siren = Siren(
        [](double t) {
            // The period is 1.1 s, so the 3.3 s below hold three whole "nee-naw" pairs; another
            // length could stop in mid-pair.
            const double phase = std::fmod(t, 1.1);
            return phase < 0.55 ? 960.0 : 770.0;
        },
        3.3, 0.45);
    return Reverb::Apply(siren, Street());
}

Buffer FireTruck(Random& random) {
    // A mechanical rotor siren winding up and down, growling, with the truck's horn.
    Noise noise(random.NextU64());
    Envelope speed({{0, 250}, {1.2, 1050, 0.6}, {2.0, 1080}, {3.2, 380, 1.4}});
    Oscillator saw(Wave::Saw);
    Buffer rotor = Signal::Render(3.2, [&](double t) {
        // A fresh noise value on every sample shakes the pitch by a small share of itself, and
        // that is the growl.
        const double f = speed.At(t) * (1.0 + 0.01 * noise.White());
        // The fade in ends at 0.1 s and the fade out starts at 2.9, so the two never act at once.
        return saw.Next(f) * std::fmin(1.0, t / 0.1) * std::fmin(1.0, (3.2 - t) / 0.3);
    });
    Signal::Filter(rotor, Biquad(FilterType::LowPass, 2400.0, 1.0));
    Buffer horn = Tone(Wave::Saw, Envelope::Constant(233.0),
                       Envelope({{0, 0}, {0.02, 1}, {0.5, 1}, {0.55, 0}}), 0.55);
    Signal::MixInto(horn, Tone(Wave::Saw, Envelope::Constant(294.0),
                               Envelope({{0, 0}, {0.02, 1}, {0.5, 1}, {0.55, 0}}), 0.55));
    // Both horn notes are driven together, so the distortion also mixes them with each other, as
    // separate drives would not.
    Signal::Drive(horn, 3.0);
    Signal::Filter(horn, Biquad(FilterType::LowPass, 1800.0, 0.7));
    // The horn sounds from 2.2 to 2.75 s, inside the rotor's 3.2.
    Signal::MixInto(rotor, horn, 2.2, 0.5);
    return Reverb::Apply(rotor, Street());
}

Buffer AirRaidSiren(Random&) {
    // Two rotors a fifth apart, one long wind up and down, heard over a city.
    Envelope speed({{0, 120}, {1.3, 520, 0.6}, {2.1, 540}, {3.2, 160, 1.6}});
    Buffer siren = Siren([&](double t) { return speed.At(t); }, 3.2, 0.3);
    // Reading the same speed envelope times 1.5 keeps the interval exact while both rotors wind up
    // and down.
    Buffer fifth = Siren([&](double t) { return speed.At(t) * 1.5; }, 3.2, 0.3);
    Signal::MixInto(siren, fifth, 0.0, 0.7);
    // A second, lower low-pass after the one inside Siren takes off the highs that distance would
    // absorb.
    Signal::Filter(siren, Biquad(FilterType::LowPass, 1500.0, 0.7));
    return Reverb::Apply(
        siren, {.roomSize = 0.94, .damping = 0.5, .wet = 0.55, .tail = 0.4, .predelay = 0.05});
}

Buffer YelpSiren(Random&) {
    Buffer siren = Siren(
        [](double t) {
            // A triangle sweep from 700 to 1600 Hz and back in 0.16 s, a little over six a second.
            // At t = 0.04 the cycle is 0.25 and the pitch 1150 Hz.
            const double cycle = std::fmod(t, 0.16) / 0.16;
            return 700.0 + 900.0 * (cycle < 0.5 ? cycle * 2.0 : 2.0 - cycle * 2.0);
        },
        2.6, 0.6);
    return Reverb::Apply(siren, Street());
}

Buffer CarAlarm(Random&) {
    // Three patterns in turn: whooping, a fast warble and a chirping beep.
    Buffer alarm = Siren(
        [](double t) {
            // Four upward sweeps of 0.3 s each; t = 0.15 is halfway, at 1200 Hz. The tests rely on
            // their order, since each one assumes the earlier spans are ruled out.
            if (t < 1.2) {
                return 600.0 + 1200.0 * std::fmod(t, 0.3) / 0.3;
            }
            if (t < 2.4) {
                return std::fmod(t, 0.1) < 0.05 ? 1400.0 : 1100.0;
            }
            // A steady pitch from 2.4 s on. The loop below cuts it into beeps and must start at
            // that same time.
            return 2200.0;
        },
        3.6, 0.7);
    // The last pattern beeps on and off.
    for (std::size_t i = Samples(2.4); i < alarm.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // Of every 0.3 s the first half stays and the second drops to 2%. This is done before the
        // reverb, whose tail then fills the gaps.
        if (std::fmod(t - 2.4, 0.3) > 0.15) {
            alarm[i] *= 0.02f;
        }
    }
    return Reverb::Apply(alarm, Street());
}

/// A whistle: a sine along `pitch` with breath noise around it and `flutter` of a pea.
Buffer Whistle(Random& random, const Envelope& pitch, const Envelope& amplitude, double seconds,
               double flutter = 0.0, double breath = 0.2) {
    Oscillator sine;
    Noise noise(random.NextU64());
    Svf air;
    return Signal::Render(seconds, [&](double t) {
        // A sine 42 times a second stands for the pea, and is skipped when there is no flutter.
        const double pea = flutter > 0.0 ? std::sin(Signal::TwoPi * 42.0 * t) : 0.0;
        // At full flutter the pitch moves 4% either way: 2900 Hz swings between 2784 and 3016.
        const double f = pitch.At(t) * (1.0 + 0.04 * flutter * pea);
        // The pea also dips the level, from full at its lowest point to half at its highest when
        // flutter is 1.
        const double level = amplitude.At(t) * (1.0 - 0.5 * flutter * (0.5 + 0.5 * pea));
        // The noise is band-passed around the current pitch, so the breath follows the whistle
        // through its glides. The level applies to both.
        return (sine.Next(f) + breath * air.Band(noise.White(), f, 3.0)) * level;
    });
}

Buffer RefereeWhistle(Random& random) {
    Envelope level({{0, 0}});
    // Each pair is a start and a length. The last blast ends at 1.48, just inside the 1.5 s
    // rendered.
    const double blasts[][2] = {{0.0, 0.18}, {0.28, 0.18}, {0.58, 0.9}};
    for (const auto& b : blasts) {
        level.Add(b[0] + 0.01, 1.0).Add(b[0] + b[1] - 0.02, 0.9).Add(b[0] + b[1], 0.0);
    }
    Buffer whistle = Whistle(random, Envelope::Constant(2900.0), level, 1.5, 1.0, 0.3);
    return Reverb::Apply(whistle, {.roomSize = 0.85, .wet = 0.25, .tail = 0.6});
}

Buffer WolfWhistle(Random& random) {
    Buffer output = Whistle(random, Envelope({{0, 1100}, {0.28, 2700, 0.6}}),
                            Envelope({{0, 0}, {0.05, 1}, {0.25, 1}, {0.3, 0}}), 0.3);
    Buffer second = Whistle(random, Envelope({{0, 1400}, {0.2, 2900, 0.6}, {0.7, 1000, 1.3}}),
                            Envelope({{0, 0}, {0.05, 1}, {0.6, 0.9}, {0.7, 0}}), 0.7);
    // The second whistle starts 0.12 s after the first has ended at 0.3.
    Signal::MixInto(output, second, 0.42);
    return Reverb::Apply(output, Street());
}

Buffer SlideWhistleGlide(Random& random) {
    Envelope pitch({{0, 500}, {0.6, 1800, 0.8}, {0.9, 1700}, {1.6, 420, 1.2}, {1.9, 1500, 0.6}});
    Buffer whistle =
        Whistle(random, pitch, Envelope({{0, 0}, {0.05, 1}, {1.8, 0.9}, {1.9, 0}}), 1.9, 0.0, 0.25);
    // The triangle follows the whistle's own pitch envelope, so it thickens the note and stays
    // with it through the whole slide.
    Buffer octave = Tone(Wave::Triangle, pitch, Envelope({{0, 0}, {0.05, 0.2}, {1.9, 0}}), 1.9);
    Signal::MixInto(whistle, octave);
    return Reverb::Apply(whistle, {.roomSize = 0.7, .wet = 0.15});
}

Buffer SteamWhistle(Random& random) {
    // A chime whistle: three pipes and a lot of steam.
    Buffer output;
    const double pipes[] = {523.0, 659.0, 784.0};
    for (double f : pipes) {
        // Each pipe starts 3% flat and comes up to pitch in 0.15 s, like a whistle filling with
        // steam. The three share the level at 0.33 each.
        Signal::MixInto(
            output,
            Whistle(random, Envelope({{0, f * 0.97}, {0.15, f}}),
                    Envelope({{0, 0}, {0.12, 1}, {2.2, 0.95}, {2.5, 0}}), 2.5, 0.0, 0.8),
            0.0, 0.33);
    }
    Buffer steam = ShapedNoise(random, 2.6, Envelope({{0, 0}, {0.05, 1}, {2.4, 0.7}, {2.6, 0}}),
                               Envelope::Constant(5000.0), 0.7, Shape::HighPass);
    // The steam needs very little level, as the pipes already carry a lot of breath. It outlasts
    // them by 0.1 s.
    Signal::MixInto(output, steam, 0.0, 0.03);
    return Reverb::Apply(output, Street());
}

}  // namespace

// Registers two groups from one file; the functions are stored and not called here.
void AddSirenRecipes(RecipeBook& book) {
    book.Add("Sirens/Police Siren", PoliceSiren);
    book.Add("Sirens/Ambulance", Ambulance);
    book.Add("Sirens/Fire Truck", FireTruck);
    book.Add("Sirens/Air Raid Siren", AirRaidSiren);
    book.Add("Sirens/Yelp Siren", YelpSiren);
    book.Add("Sirens/Car Alarm", CarAlarm);
    book.Add("Whistles/Referee Whistle", RefereeWhistle);
    book.Add("Whistles/Wolf Whistle", WolfWhistle);
    book.Add("Whistles/Slide Whistle", SlideWhistleGlide);
    book.Add("Whistles/Steam Whistle", SteamWhistle);
}

}  // namespace SoundForge
