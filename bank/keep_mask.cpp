/*
 * Carries selected parameters of an old preset record over into a target record. A table ties each
 * mask flag to one channel and one parameter number, and a single loop walks it, copying every
 * value whose flag is set. Parameters without a row, such as those of combs 4 to 10, keep the
 * target's values.
 */
#include "bank/keep_mask.h"

namespace {

// Numbers count the floats of ChannelParams in order: refDelay starts at 3 and has ten, so
// refFeedback starts at 13. The gap 36 to 47 is the diffusers' twelve values.
enum {
    kPreDelay = 0, kColorDelay = 1, kColorCoef = 2, kRefDelay = 3, kRefFeedback = 13, kRefFreqResp = 23,
    kDecayDelay = 33, kDecayFeedback = 34, kDecayFreqResp = 35, kDryLevel = 48, kWetLevel = 49,
};

}  // namespace

// Left and right of each field side by side; k = 0, 1, 2 are REF 1 to REF 3.
const KeepField kKeepFields[] = {
    {0, 0, kPreDelay},          {1, 1, kPreDelay},
    {2, 0, kColorDelay},        {3, 1, kColorDelay},
    {4, 0, kColorCoef},         {5, 1, kColorCoef},
    {6, 0, kRefDelay + 0},      {7, 0, kRefDelay + 1},      {8, 0, kRefDelay + 2},
    {16, 1, kRefDelay + 0},     {17, 1, kRefDelay + 1},     {18, 1, kRefDelay + 2},
    {26, 0, kRefFeedback + 0},  {27, 0, kRefFeedback + 1},  {28, 0, kRefFeedback + 2},
    {36, 1, kRefFeedback + 0},  {37, 1, kRefFeedback + 1},  {38, 1, kRefFeedback + 2},
    {46, 0, kRefFreqResp + 0},  {47, 0, kRefFreqResp + 1},  {48, 0, kRefFreqResp + 2},
    {56, 1, kRefFreqResp + 0},  {57, 1, kRefFreqResp + 1},  {58, 1, kRefFreqResp + 2},
    {66, 0, kDecayDelay},       {67, 0, kDecayFeedback},    {68, 0, kDecayFreqResp},
    {69, 1, kDecayDelay},       {70, 1, kDecayFeedback},    {71, 1, kDecayFreqResp},
    {96, 0, kDryLevel},         {97, 1, kDryLevel},
    {98, 0, kWetLevel},         {99, 1, kWetLevel},
};

const int kKeepFieldCount = static_cast<int>(sizeof kKeepFields / sizeof kKeepFields[0]);

// The mask needs at least 100 entries, as flags reach 99.
void ApplyKeepMask(const int32_t* keepMask, const PresetRecord* old, PresetRecord* target) {
    for (int i = 0; i < kKeepFieldCount; ++i) {
        const KeepField& field = kKeepFields[i];
        // Only exactly 1 keeps a value. Flag 17 selects channel 1 and parameter 3 + 1 = 4, the
        // right side's second refDelay.
        if (keepMask[field.flag] != 1) continue;
        const ChannelParams* from = field.channel ? &old->right : &old->left;
        ChannelParams* to = field.channel ? &target->right : &target->left;
        SetChannelParam(to, field.param, GetChannelParam(from, field.param));
    }
}
