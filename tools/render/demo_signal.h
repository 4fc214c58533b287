// The built-in demo: a unit impulse, two seconds of silence for the tail,
// then a short phrase with sharp attacks (plucked notes, a rim click and a
// noise burst), so both the impulse response and the sound on real material
// can be judged from one render.
#pragma once
#include <vector>

struct StereoSignal {
    int sampleRate;
    std::vector<float> left;
    std::vector<float> right;
};

StereoSignal MakeDemoSignal(int sampleRate);

// Where the phrase starts (the impulse is at sample 0).
int DemoPhraseStart(int sampleRate);
