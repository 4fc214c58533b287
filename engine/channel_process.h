// One channel of a block: the ramp of the sixteen audible values after a
// coefficient update, the half-rate framing of the network (input smoother,
// 2:1 decimation, sample-and-hold, output smoother), the dry path, and the
// cutting of the channel's samples into stretches inside which no line
// position reaches its end.
//
// The same body is built once per code path (engine/block_path.h), each in
// its own translation unit with its own instruction set; the paths give the
// same output to the bit.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channel out.
#pragma once
#include <cstdint>
#include "engine/channel_state.h"

enum {
    kRampLength = 48,
    kRampValues = 16,
};

// Step of the ramp per sample, 1/48 in single precision: entry j of a ramp is
// old + (j + 1) x (new - old) x kRampStep.
const float kRampStep = 0.020833334f;

// The sixteen values that are ramped, in table order.
enum RampValue {
    kDry,
    kWet,
    kColorGain,
    kColorNorm,
    kRefFirst,                                      // gain, coef, norm of REF 1, then REF 2, REF 3
    kDecayFirst = kRefFirst + 3 * kFirstTierCombs,  // gain, coef, norm of the decay comb
};
static_assert(kDecayFirst + 3 == kRampValues, "sixteen ramped values");

inline void CaptureValues(const ChannelState& channel, float values[kRampValues]) {
    values[kDry] = channel.dryGain;
    values[kWet] = channel.wetGain;
    values[kColorGain] = channel.colorLine.gain;
    values[kColorNorm] = channel.colorLine.coef;
    for (int i = 0; i < kFirstTierCombs; ++i) {
        values[kRefFirst + 3 * i] = channel.refComb[i].gain;
        values[kRefFirst + 3 * i + 1] = channel.refComb[i].coef;
        values[kRefFirst + 3 * i + 2] = channel.refComb[i].norm;
    }
    values[kDecayFirst] = channel.decayComb.gain;
    values[kDecayFirst + 1] = channel.decayComb.coef;
    values[kDecayFirst + 2] = channel.decayComb.norm;
}

// Processes `count` samples of one channel, in into out (added to out when
// `accumulate` is 1). oldValues are the sixteen values captured at entry when
// this call ran the coefficient update, otherwise none. in and out may be the
// same buffer. 1 when a value it wrote into out is not a finite number (the
// output check, made on every sample as it is written), otherwise 0.
typedef int (*ChannelProcess)(ChannelState* channel, const float* oldValues, const float* in, float* out,
                               int32_t count, int accumulate);

// Both channels of a block at once, in lockstep where they can be (both
// stepped in the same loops, so that each serial chain runs beside its
// partner in the other channel); the same output, to the bit, as the
// channel process run on each. oldValues, in and out hold the left
// channel's, then the right one's. A channel's in and out may be the same
// buffer; neither channel's out may overlap the other's in or out. Bit 0
// of the result is the left channel's output check, bit 1 the right one's
// (as ChannelProcess gives it).
typedef int (*PairProcess)(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                            float* const* out, int32_t count, int accumulate);

// The baseline path (SSE2).
int ProcessChannelBaseline(ChannelState* channel, const float* oldValues, const float* in, float* out,
                           int32_t count, int accumulate);
int ProcessPairBaseline(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                        float* const* out, int32_t count, int accumulate);

// The AVX2 path; present when the build has it (NIMBO_HAVE_AVX2_PATH), run
// only when the processor check allows it.
int ProcessChannelAvx2(ChannelState* channel, const float* oldValues, const float* in, float* out, int32_t count,
                       int accumulate);
int ProcessPairAvx2(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                    float* const* out, int32_t count, int accumulate);
