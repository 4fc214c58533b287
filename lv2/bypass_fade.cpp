/*
 * Crossfades between the reverb's output and the dry input with a gain that moves a fixed step per
 * sample. BypassFadeInit must run first, since it sets the step. Each BypassFadeApply goes on from
 * the gain the last one left, so a fade can span blocks or turn back midway.
 */
#include "lv2/bypass_fade.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double kFadeSeconds = 0.010;

// One channel's stretch of the fade; the gain it ends at.
float FadeChannel(float gain, float step, const float* dry, float* wet, int n) {
    for (int i = 0; i < n; ++i) {
        // The clamp makes the gain land on exactly 0 or 1, which the equality tests in
        // BypassFadeApply need.
        gain = std::min(1.0f, std::max(0.0f, gain + step));
        wet[i] = gain * wet[i] + (1.0f - gain) * dry[i];
    }
    return gain;
}

}  // namespace

void BypassFadeInit(BypassFade* fade, double sampleRate) {
    // At 48000 Hz this gives 480 samples, a step of about 0.00208.
    double samples = std::max(1.0, std::round(sampleRate * kFadeSeconds));
    fade->step = static_cast<float>(1.0 / samples);
    BypassFadeSet(fade, 1);
}

void BypassFadeSet(BypassFade* fade, int enabled) {
    fade->enabled = enabled ? 1 : 0;
    fade->gain = enabled ? 1.0f : 0.0f;
}

void BypassFadeApply(BypassFade* fade, int enabled, const float* dryLeft, const float* dryRight,
                     float* wetLeft, float* wetRight, int n) {
    fade->enabled = enabled ? 1 : 0;
    float gain = fade->gain;
    if (gain == 1.0f && enabled) return;
    if (gain == 0.0f && !enabled) {
        std::memcpy(wetLeft, dryLeft, sizeof(float) * n);
        if (wetRight) std::memcpy(wetRight, dryRight, sizeof(float) * n);
        return;
    }
    const float step = enabled ? fade->step : -fade->step;
    if (wetRight) FadeChannel(gain, step, dryRight, wetRight, n);
    fade->gain = FadeChannel(gain, step, dryLeft, wetLeft, n);
}
