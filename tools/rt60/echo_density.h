// How the echoes of an impulse response build up over its first 100 ms: the
// normalised echo density of each 10 ms window after the first arrival, and
// whether it rises smoothly (no window sparser than the ones before it, as a
// flutter or a single repeating echo makes it).
#pragma once
#include <vector>

enum {
    kDensityWindows = 10,      // 10 ms each, the first 100 ms after the first arrival
    kDensityRiseWindows = 8,   // the rise is judged over the first 80 ms
};

struct EchoDensity {
    // Per window: the share of samples whose magnitude exceeds the window's
    // RMS, over the share Gaussian noise has (erfc(1/sqrt 2) = 0.3173). About
    // 0.05 for one echo alone in a window, toward 1 once the echoes have merged
    // into noise; 0 for a window with no sound.
    double profile[kDensityWindows];
    // The largest fall of the profile over the first 80 ms below the highest
    // earlier value (counted up to kDenseLevel, where the echoes have merged
    // and the window-to-window scatter of noise begins). 0 for a steady rise.
    double largestFall;
};

// Above this a window is as dense as noise; a fall larger than
// kDensityFallAllowed (the scatter of a 10 ms window) flags the response.
const double kDenseLevel = 0.8;
const double kDensityFallAllowed = 0.1;

EchoDensity MeasureEchoDensity(const std::vector<float>& response, int sampleRate);
