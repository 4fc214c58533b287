// The host's bypass (the lv2:enabled port), made smooth: the output crosses
// from the reverb's to the untouched input, or back, along a straight line of
// 10 ms. While bypassed the reverb keeps running on the input, so switching
// back on brings in a tail that belongs to what is playing.
// Audio thread; no allocation, no lock.
#pragma once

struct BypassFade {
    float gain;       // 1: the reverb's output alone; 0: the input alone
    float step;       // change of gain per sample during a fade
    int enabled;      // where the gain is heading
};

// A fade of 10 ms at this rate (at least one sample), starting enabled.
void BypassFadeInit(BypassFade* fade, double sampleRate);

// Jumps to the state without fading (the first block after activation).
void BypassFadeSet(BypassFade* fade, int enabled);

// Mixes n samples: wet (the reverb's output, overwritten) and dry (the input).
// At gain 1 the reverb's samples are left as they are, bit for bit.
void BypassFadeApply(BypassFade* fade, int enabled, const float* dryLeft, const float* dryRight,
                     float* wetLeft, float* wetRight, int n);
