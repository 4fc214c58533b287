// The last line of defence of the block process.
#include "engine/output_guard.h"
#include <cmath>
#include <cstdint>

int SamplesAreFinite(const float* samples, int32_t count) {
    // Independent lanes, so the sums vectorise without reordering any one of
    // them; infinities and not-a-numbers stay so through every later sum.
    enum { kLanes = 32 };
    float lanes[kLanes] = {};
    // One sample at a time up to a 16-byte boundary, so that the main loop
    // adds whole aligned vectors straight from memory.
    const uintptr_t misalignment = reinterpret_cast<uintptr_t>(samples) & 15;
    int32_t head = static_cast<int32_t>(((16 - misalignment) & 15) / sizeof(float));
    if (head > count) head = count;
    for (int32_t j = 0; j < head; ++j) lanes[j] += samples[j];
    if (head < count) {
        const float* aligned = static_cast<const float*>(__builtin_assume_aligned(samples + head, 16));
        const int32_t rest = count - head;
        int32_t j = 0;
        for (; j + kLanes <= rest; j += kLanes)
            for (int k = 0; k < kLanes; ++k) lanes[k] += aligned[j + k];
        for (int k = 0; j < rest; ++j, ++k) lanes[k] += aligned[j];
    }
    // 0 x finite is 0; 0 x infinite or not a number is not a number.
    float probe[4] = {};
    for (int k = 0; k < kLanes; k += 4)
        for (int m = 0; m < 4; ++m) probe[m] += lanes[k + m] * 0.0f;
    return probe[0] + probe[1] + probe[2] + probe[3] == 0.0f;
}

void SilenceChannel(ChannelState* channel) {
    ForgetNetworkPlan(channel);
    for (int i = 0; i < kChannelLines; ++i) {
        DelayLine* line = ChannelLine(channel, i);
        ZeroLine(line);
        line->state = 1e-30f;
    }
    channel->heldWet = 1e-30f;
    channel->phase = 0;
    channel->inputSmooth = 1e-30f;
    channel->outputSmooth = 1e-30f;
}

void WriteDryOnly(const float* in, const float* base, float* out, int32_t count, const float* dry, int32_t ramped,
                  float dryGain) {
    for (int32_t j = 0; j < count; ++j) {
        float value = (in[j] + 1e-30f) * (j < ramped ? dry[j] : dryGain);
        if (!std::isfinite(value)) value = 0.0f;
        out[j] = base ? base[j] + value : value;
    }
}
