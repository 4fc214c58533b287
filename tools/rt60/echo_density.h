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
    // earlier value, that value counted at most as kDenseLevel (see below).
    // 0 for a steady rise.
    double largestFall;
};

// From this level on the echoes overlap into a noise-like tail, and a 10 ms
// window of such a tail scatters widely from window to window (by about 0.3
// for a dark one, whose few kilohertz of bandwidth leave some twenty
// independent samples in 10 ms), so a fall is counted only below it. A fall
// larger than kDensityFallAllowed flags the response, and so does a last
// window (90 to 100 ms) below kDensityFloor: a handful of distinct echoes in
// 10 ms, where a repeating echo is heard.
const double kDenseLevel = 0.6;
const double kDensityFallAllowed = 0.1;
const double kDensityFloor = 0.1;

// 1 when the echoes thin out somewhere in the first 80 ms or are still a few
// distinct echoes at 100 ms.
int DensityFlagged(const EchoDensity& density);

EchoDensity MeasureEchoDensity(const std::vector<float>& response, int sampleRate);
