// The rhythm game's music: short loops of drums, bass and a melody at a fixed tempo. The kick
// falls on every beat, which is where the tracks' panels lie, so a landing sounds with it.

#include <vector>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

struct Song {
    double tempo;             ///< beats per minute
    int beats;                ///< the last panel lands on this beat; two more end the song
    double root;              ///< MIDI note of the key
    std::vector<int> chords;  ///< semitones above the root, one chord per bar of four beats
    std::vector<int> melody;  ///< scale steps per eighth note, -1 a rest; loops
    std::vector<int> scale;   ///< semitones of the scale's steps
    Wave bassWave;
    double melodyOctave;  ///< semitones above the root
};

Buffer Kick() {
    Buffer kick = Thump(140, 48, 0.18, 0.3);
    Random beater(7);
    Signal::MixInto(kick, Click(beater, 3000, 0.004), 0, 0.3);
    return kick;
}

Buffer Snare(Random& random) {
    Buffer snare = ShapedNoise(random, 0.2, Envelope({{0, 1}, {0.18, 0, 0.4}}),
                               Envelope::Constant(2500), 0.8, Shape::BandPass);
    Signal::MixInto(snare, Thump(220, 160, 0.08, 0.12), 0, 0.6);
    return snare;
}

Buffer Hat(Random& random, double level) {
    Buffer hat = ShapedNoise(random, 0.05, Envelope({{0, level}, {0.045, 0, 0.3}}),
                             Envelope::Constant(9000), 0.7, Shape::HighPass);
    return hat;
}

Buffer Bass(Wave wave, double midi, double seconds) {
    Buffer bass = Tone(wave, Envelope::Constant(Signal::Note(midi)),
                       Envelope({{0, 0}, {0.01, 1}, {seconds * 0.8, 0.6}, {seconds, 0}}), seconds);
    Signal::Filter(bass, Biquad(FilterType::LowPass, 600, 0.9));
    return bass;
}

Buffer Lead(double midi, double seconds) {
    return Fm(Envelope::Constant(Signal::Note(midi)), 1.0, Envelope({{0, 2.0}, {seconds, 0.5}}),
              Envelope({{0, 0}, {0.008, 1}, {seconds * 0.9, 0.3, 0.6}, {seconds, 0}}), seconds);
}

Buffer Render(const Song& song, Random& random) {
    const double beat = 60.0 / song.tempo;
    const double eighth = beat / 2;
    const int total = song.beats + 2;
    Buffer mix(Samples(total * beat + 0.6), 0.0f);
    const Buffer kick = Kick();
    for (int b = 0; b <= total; ++b) {
        const double at = b * beat;
        // Beat 0 is the drag that starts the run; every later beat carries a panel.
        Signal::MixInto(mix, kick, at, b == total ? 1.0 : 0.9);
        if (b == total) {
            break;
        }
        if (b % 2 == 1) {
            Signal::MixInto(mix, Snare(random), at, 0.55);
        }
        Signal::MixInto(mix, Hat(random, 1.0), at, 0.18);
        Signal::MixInto(mix, Hat(random, 0.7), at + eighth, 0.14);
        const int bar = b / 4;
        const int chord = song.chords[bar % song.chords.size()];
        for (int half = 0; half < 2; ++half) {
            const double note = song.root - 24 + chord + (half == 1 && b % 4 == 3 ? 7 : 0);
            Signal::MixInto(mix, Bass(song.bassWave, note, eighth * 0.9), at + half * eighth, 0.5);
        }
        for (int half = 0; half < 2; ++half) {
            const int step = song.melody[(2 * b + half) % song.melody.size()];
            if (step < 0) {
                continue;
            }
            const int octave = step / static_cast<int>(song.scale.size());
            const int degree = step % static_cast<int>(song.scale.size());
            const double midi = song.root + song.melodyOctave + song.scale[degree] + 12 * octave;
            Signal::MixInto(mix, Lead(midi, eighth * 1.6), at + half * eighth, 0.32);
        }
    }
    // The closing chord on the last beat.
    const int last = song.chords[(total / 4) % song.chords.size()];
    for (int interval : {0, 4, 7}) {
        Signal::MixInto(mix, Lead(song.root + song.melodyOctave + last + interval, 0.5),
                        total * beat, 0.25);
    }
    return Reverb::Apply(mix, {.roomSize = 0.5, .damping = 0.4, .wet = 0.12, .tail = 0.3});
}

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kPentatonic = {0, 2, 4, 7, 9};

// Tempo and length are also the tracks' panel spacing (content/templates/rhythm/).
Buffer Track0(Random& random) {
    return Render({120,
                   32,
                   60,
                   {0, 5, 7, 5},
                   {0, 2, 4, 2, 5, 4, 2, -1, 4, 5, 7, 5, 4, 2, 0, -1},
                   kMajor,
                   Wave::Saw,
                   12},
                  random);
}

Buffer Track1(Random& random) {
    return Render({100,
                   28,
                   57,
                   {0, 8, 3, 10},
                   {4, -1, 2, 4, 5, 4, 2, 0, 2, -1, 0, 2, 4, -1, -1, -1},
                   kMinor,
                   Wave::Square,
                   12},
                  random);
}

Buffer Track2(Random& random) {
    return Render({140,
                   40,
                   62,
                   {0, 7, 9, 5},
                   {0, 1, 2, 3, 4, 3, 2, 1, 5, 4, 3, 2, 1, 2, 0, -1},
                   kPentatonic,
                   Wave::Saw,
                   12},
                  random);
}

}  // namespace

void AddMusicRecipes(RecipeBook& book) {
    book.Add("RhythmMusic/Track0", Track0);
    book.Add("RhythmMusic/Track1", Track1);
    book.Add("RhythmMusic/Track2", Track2);
}

}  // namespace SoundForge
