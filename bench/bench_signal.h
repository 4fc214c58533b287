// The inputs the benchmarks feed: white noise at about -20 dBFS and silence.
// The noise comes from a fixed linear congruential generator, so every
// target and every program feeds the same samples.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace bench {

// Uniform white noise of RMS 0.1 (-20 dBFS): amplitude 0.1 * sqrt(3).
constexpr float kNoiseAmplitude = 0.17320508f;

// Fills `frames` samples of each channel; the right channel takes its own
// stretch of the generator, so the two are uncorrelated.
inline void FillNoise(float* left, float* right, int64_t frames, uint32_t seed = 1) {
    uint32_t state = seed;
    for (float* channel : {left, right})
        for (int64_t j = 0; j < frames; ++j) {
            state = state * 1664525u + 1013904223u;
            const float unit = static_cast<float>(state >> 8) * (1.0f / 16777216.0f);  // [0, 1)
            channel[j] = (2.0f * unit - 1.0f) * kNoiseAmplitude;
        }
}

}  // namespace bench
