/*
 * Ties numbered keep flags to fields of one channel and copies the flagged fields from an old
 * record into a new one. The table is the only link between a flag's number and its field:
 * ApplyKeepMask walks the rows and reads just the mask entries they name, so gaps such as 9 to 15
 * are skipped. SelectPreset calls it on the new preset's record before that record becomes
 * current.
 */
#include "instance/keep_mask.h"
#include "engine/param_index.h"

// Left and right of each field side by side; k = 0, 1, 2 are REF 1 to REF 3.
const KeepField kKeepFields[] = {
    {0, kLeftChannel, kParamPreDelay},          {1, kRightChannel, kParamPreDelay},
    {2, kLeftChannel, kParamColorDelay},        {3, kRightChannel, kParamColorDelay},
    {4, kLeftChannel, kParamColorCoef},         {5, kRightChannel, kParamColorCoef},
    {6, kLeftChannel, RefDelayParam(0)},        {7, kLeftChannel, RefDelayParam(1)},        {8, kLeftChannel, RefDelayParam(2)},
    {16, kRightChannel, RefDelayParam(0)},       {17, kRightChannel, RefDelayParam(1)},       {18, kRightChannel, RefDelayParam(2)},
    {26, kLeftChannel, RefFeedbackParam(0)},    {27, kLeftChannel, RefFeedbackParam(1)},    {28, kLeftChannel, RefFeedbackParam(2)},
    {36, kRightChannel, RefFeedbackParam(0)},    {37, kRightChannel, RefFeedbackParam(1)},    {38, kRightChannel, RefFeedbackParam(2)},
    {46, kLeftChannel, RefFreqRespParam(0)},    {47, kLeftChannel, RefFreqRespParam(1)},    {48, kLeftChannel, RefFreqRespParam(2)},
    {56, kRightChannel, RefFreqRespParam(0)},    {57, kRightChannel, RefFreqRespParam(1)},    {58, kRightChannel, RefFreqRespParam(2)},
    {66, kLeftChannel, kParamDecayDelay},       {67, kLeftChannel, kParamDecayFeedback},    {68, kLeftChannel, kParamDecayFreqResp},
    {69, kRightChannel, kParamDecayDelay},       {70, kRightChannel, kParamDecayFeedback},    {71, kRightChannel, kParamDecayFreqResp},
    {96, kLeftChannel, kParamDryLevel},         {97, kRightChannel, kParamDryLevel},
    {98, kLeftChannel, kParamWetLevel},         {99, kRightChannel, kParamWetLevel},
};

// Derived from the table, so an added row is picked up without a second edit.
const int kKeepFieldCount = static_cast<int>(sizeof kKeepFields / sizeof kKeepFields[0]);

// keepMask must reach index 99, the highest flag in the table.
void ApplyKeepMask(const int32_t* keepMask, const PresetRecord* old, PresetRecord* target) {
    for (int i = 0; i < kKeepFieldCount; ++i) {
        const KeepField& field = kKeepFields[i];
        // Only exactly 1 keeps a field. With keepMask[3] at 1, the right channel's
        // kParamColorDelay is copied; a 2 there would leave the target's value.
        if (keepMask[field.flag] != 1) continue;
        // The bytes, not a float: a kept signalling NaN stays signalling.
        CopyChannelField(ChannelOfRecord(target, field.channel), ChannelOfRecord(old, field.channel), field.param);
    }
}
