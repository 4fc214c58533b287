// The one index of a channel's parameters: each field of ChannelParams by its
// position 0..68 in image order. The keep flags, the Engine's per-field access
// and the panels' control tables name a field by this index, so a field's place
// is written here once and checked against the record's layout below.
// Any thread (pure functions over a record the caller owns).
#pragma once
#include <cstddef>
#include "engine/preset_record.h"

enum ParamIndex : int {
    kParamPreDelay = 0,
    kParamColorDelay = 1,
    kParamColorCoef = 2,
    kParamRefDelay = 3,       // + k for comb k = 0..9 (REF 1 is k = 0)
    kParamRefFeedback = 13,   // + k
    kParamRefFreqResp = 23,   // + k
    kParamDecayDelay = 33,
    kParamDecayFeedback = 34,
    kParamDecayFreqResp = 35,
    kParamDiffuseDelay = 36,  // + d for diffuser d = 0..3
    kParamDiffuseGain = 40,   // + d
    kParamDiffuseDamp = 44,   // + d
    kParamDryLevel = 48,
    kParamWetLevel = 49,
    kParamWetTrim = 50,
    kParamColorDirect = 51,
    kParamEarlyDirect = 52,
    kParamSpare = 53,         // + s for s = 0..15
    kParamCount = 69,
};

enum { kRefCombCount = 10, kDiffuserCount = 4, kSpareCount = 16 };

// The index of an element of an array field: kParamRefDelay + 2 is REF 3's delay.
constexpr int RefDelayParam(int comb) { return kParamRefDelay + comb; }
constexpr int RefFeedbackParam(int comb) { return kParamRefFeedback + comb; }
constexpr int RefFreqRespParam(int comb) { return kParamRefFreqResp + comb; }
constexpr int DiffuseDelayParam(int diffuser) { return kParamDiffuseDelay + diffuser; }
constexpr int DiffuseGainParam(int diffuser) { return kParamDiffuseGain + diffuser; }
constexpr int DiffuseDampParam(int diffuser) { return kParamDiffuseDamp + diffuser; }

static_assert(static_cast<int>(kParamCount) == static_cast<int>(kChannelParamCount), "one index per parameter");
static_assert(offsetof(ChannelParams, preDelay) == 4 * kParamPreDelay, "");
static_assert(offsetof(ChannelParams, colorDelay) == 4 * kParamColorDelay, "");
static_assert(offsetof(ChannelParams, colorCoef) == 4 * kParamColorCoef, "");
static_assert(offsetof(ChannelParams, refDelay) == 4 * kParamRefDelay, "");
static_assert(offsetof(ChannelParams, refFeedback) == 4 * kParamRefFeedback, "");
static_assert(offsetof(ChannelParams, refFreqResp) == 4 * kParamRefFreqResp, "");
static_assert(offsetof(ChannelParams, decayDelay) == 4 * kParamDecayDelay, "");
static_assert(offsetof(ChannelParams, decayFeedback) == 4 * kParamDecayFeedback, "");
static_assert(offsetof(ChannelParams, decayFreqResp) == 4 * kParamDecayFreqResp, "");
static_assert(offsetof(ChannelParams, diffuseDelay) == 4 * kParamDiffuseDelay, "");
static_assert(offsetof(ChannelParams, diffuseGain) == 4 * kParamDiffuseGain, "");
static_assert(offsetof(ChannelParams, diffuseDamp) == 4 * kParamDiffuseDamp, "");
static_assert(offsetof(ChannelParams, dryLevel) == 4 * kParamDryLevel, "");
static_assert(offsetof(ChannelParams, wetLevel) == 4 * kParamWetLevel, "");
static_assert(offsetof(ChannelParams, wetTrim) == 4 * kParamWetTrim, "");
static_assert(offsetof(ChannelParams, colorDirect) == 4 * kParamColorDirect, "");
static_assert(offsetof(ChannelParams, earlyDirect) == 4 * kParamEarlyDirect, "");
static_assert(offsetof(ChannelParams, spare) == 4 * kParamSpare, "");
static_assert(kParamRefFeedback - kParamRefDelay == kRefCombCount, "");
static_assert(kParamDiffuseGain - kParamDiffuseDelay == kDiffuserCount, "");
static_assert(kParamCount - kParamSpare == kSpareCount, "");

// The field of index 0..68 as a float of the record; none out of range.
float* ChannelParamField(ChannelParams* params, int index);
const float* ChannelParamField(const ChannelParams* params, int index);
