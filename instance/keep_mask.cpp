#include "instance/keep_mask.h"
#include "engine/param_index.h"

// Left and right of each field side by side; k = 0, 1, 2 are REF 1 to REF 3.
const KeepField kKeepFields[] = {
    {0, 0, kParamPreDelay},          {1, 1, kParamPreDelay},
    {2, 0, kParamColorDelay},        {3, 1, kParamColorDelay},
    {4, 0, kParamColorCoef},         {5, 1, kParamColorCoef},
    {6, 0, RefDelayParam(0)},        {7, 0, RefDelayParam(1)},        {8, 0, RefDelayParam(2)},
    {16, 1, RefDelayParam(0)},       {17, 1, RefDelayParam(1)},       {18, 1, RefDelayParam(2)},
    {26, 0, RefFeedbackParam(0)},    {27, 0, RefFeedbackParam(1)},    {28, 0, RefFeedbackParam(2)},
    {36, 1, RefFeedbackParam(0)},    {37, 1, RefFeedbackParam(1)},    {38, 1, RefFeedbackParam(2)},
    {46, 0, RefFreqRespParam(0)},    {47, 0, RefFreqRespParam(1)},    {48, 0, RefFreqRespParam(2)},
    {56, 1, RefFreqRespParam(0)},    {57, 1, RefFreqRespParam(1)},    {58, 1, RefFreqRespParam(2)},
    {66, 0, kParamDecayDelay},       {67, 0, kParamDecayFeedback},    {68, 0, kParamDecayFreqResp},
    {69, 1, kParamDecayDelay},       {70, 1, kParamDecayFeedback},    {71, 1, kParamDecayFreqResp},
    {96, 0, kParamDryLevel},         {97, 1, kParamDryLevel},
    {98, 0, kParamWetLevel},         {99, 1, kParamWetLevel},
};

const int kKeepFieldCount = static_cast<int>(sizeof kKeepFields / sizeof kKeepFields[0]);

void ApplyKeepMask(const int32_t* keepMask, const PresetRecord* old, PresetRecord* target) {
    for (int i = 0; i < kKeepFieldCount; ++i) {
        const KeepField& field = kKeepFields[i];
        if (keepMask[field.flag] != 1) continue;
        SetChannelParam(RecordChannel(target, field.channel), field.param,
                        GetChannelParam(RecordChannel(old, field.channel), field.param));
    }
}
