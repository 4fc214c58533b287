/*
 * Synthesises the stereo test signal in memory, with the same samples on every call at a given
 * rate. Two buffers of silence are laid out first, the impulse is set at sample 0, and each entry
 * of the phrase table is then mixed in at its offset from DemoPhraseStart. Tones and noise bursts
 * share one loop and differ in length, envelope and source.
 */
#include "tools/render/demo_signal.h"
#include <cmath>
#include <cstdint>

namespace {

const double kPi = 3.14159265358979323846;

struct Note {
    double time;       // seconds from the phrase start
    double frequency;  // hertz; 0 = a noise burst
    double level;
    double pan;        // -1 left .. 1 right
};

// A short rising figure with a click and a snare-like burst on the off-beats.
const Note kPhrase[] = {
    {0.00, 220.00, 0.50, -0.3}, {0.25, 277.18, 0.45, 0.3}, {0.50, 329.63, 0.45, -0.1},
    {0.75, 0.0, 0.35, 0.0},     {1.00, 440.00, 0.50, 0.2}, {1.125, 392.00, 0.35, -0.2},
    {1.25, 329.63, 0.40, 0.1},  {1.50, 0.0, 0.40, 0.0},    {1.75, 220.00, 0.55, 0.0},
};

// A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. The
// state is the caller's, so equal seeds give equal noise.
uint32_t NextNoise(uint32_t* seed) {
    *seed = *seed * 1664525u + 1013904223u;
    return *seed;
}

}  // namespace

int DemoPhraseStart(int sampleRate) { return 2 * sampleRate; }

StereoSignal MakeDemoSignal(int sampleRate) {
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    const int phraseStart = DemoPhraseStart(sampleRate);
    // The last note starts at 1.75 s and lasts 0.6 s, so it ends inside these 2.5 s.
    const int length = phraseStart + static_cast<int>(2.5 * sampleRate);
    signal.left.assign(length, 0.0f);
    signal.right.assign(length, 0.0f);
    signal.left[0] = 1.0f;
    signal.right[0] = 1.0f;

    // One seed runs through the whole phrase, so the second burst continues the sequence and
    // doesn't repeat the first.
    uint32_t seed = 12345u;
    for (const Note& note : kPhrase) {
        const int start = phraseStart + static_cast<int>(note.time * sampleRate);
        const int duration = static_cast<int>((note.frequency > 0 ? 0.6 : 0.12) * sampleRate);
        // Equal-power panning: the squares of both gains add up to level squared. Pan 0 gives
        // 0.707 of the level on each side, pan -0.3 about 0.81 left and 0.59 right.
        const double gainLeft = note.level * std::sqrt(0.5 * (1.0 - note.pan));
        const double gainRight = note.level * std::sqrt(0.5 * (1.0 + note.pan));
        for (int i = 0; i < duration && start + i < length; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            double sample;
            if (note.frequency > 0) {
                // Plucked tone: instant attack, exponential decay, a few partials.
                const double envelope = std::exp(-t * 7.0);
                sample = envelope * (std::sin(2 * kPi * note.frequency * t) +
                                     0.5 * std::sin(4 * kPi * note.frequency * t) * std::exp(-t * 12.0) +
                                     0.25 * std::sin(6 * kPi * note.frequency * t) * std::exp(-t * 20.0));
            } else {
                // Noise burst with a click on its first samples.
                const double envelope = std::exp(-t * 40.0);
                // The upper 24 bits, the better ones of such a generator, are scaled to 0 up to 2
                // and shifted to -1 up to just below 1.
                const double noise = (static_cast<double>(NextNoise(&seed) >> 8) / 8388608.0) - 1.0;
                sample = envelope * noise + (i < 8 ? 0.8 : 0.0);
            }
            // Added and not assigned, because a tone still sounds when the next notes begin.
            signal.left[start + i] += static_cast<float>(gainLeft * sample);
            signal.right[start + i] += static_cast<float>(gainRight * sample);
        }
    }
    return signal;
}
