/*
 * Turns a parameter index into the address of the matching field of a channel, and builds the
 * value, bit and copy accessors on that one lookup. A null address from the lookup marks a missing
 * channel or a bad index, and each accessor tests for it before touching memory. The fixed-field
 * text copy stands apart from this.
 */
#include "engine/preset_record.h"
#include <cstring>
#include "engine/param_index.h"

const float* ChannelParamField(const ChannelParams* params, int index) {
    if (!params || index < 0 || index >= kParamCount) return nullptr;
    // The tests climb through the index ranges, so each subtraction relies on the earlier ones
    // having returned: 14 passes the refDelay test and gives refFeedback[1].
    if (index < kParamRefDelay) {
        if (index == kParamPreDelay) return &params->preDelay;
        return index == kParamColorDelay ? &params->colorDelay : &params->colorCoef;
    }
    if (index < kParamRefFeedback) return &params->refDelay[index - kParamRefDelay];
    if (index < kParamRefFreqResp) return &params->refFeedback[index - kParamRefFeedback];
    if (index < kParamDecayDelay) return &params->refFreqResp[index - kParamRefFreqResp];
    switch (index) {
        case kParamDecayDelay: return &params->decayDelay;
        case kParamDecayFeedback: return &params->decayFeedback;
        case kParamDecayFreqResp: return &params->decayFreqResp;
        default: break;
    }
    // The switch above has taken 33 to 35, so the offset cannot be negative here.
    if (index < kParamDiffuseGain) return &params->diffuseDelay[index - kParamDiffuseDelay];
    if (index < kParamDiffuseDamp) return &params->diffuseGain[index - kParamDiffuseGain];
    if (index < kParamDryLevel) return &params->diffuseDamp[index - kParamDiffuseDamp];
    switch (index) {
        case kParamDryLevel: return &params->dryLevel;
        case kParamWetLevel: return &params->wetLevel;
        case kParamWetTrim: return &params->wetTrim;
        case kParamColorDirect: return &params->colorDirect;
        case kParamEarlyDirect: return &params->earlyDirect;
        default: break;
    }
    // Only 53 to 68 get this far, giving spare[0] to spare[15].
    return &params->spare[index - kParamSpare];
}

float* ChannelParamField(ChannelParams* params, int index) {
    // The cast to const picks the other overload; without it this function would call itself
    // forever.
    return const_cast<float*>(ChannelParamField(static_cast<const ChannelParams*>(params), index));
}

float GetChannelParam(const ChannelParams* params, int index) {
    const float* field = ChannelParamField(params, index);
    return field ? *field : 0.0f;
}

void SetChannelParam(ChannelParams* params, int index, float value) {
    float* field = ChannelParamField(params, index);
    if (field) *field = value;
}

FieldBits GetChannelBits(const ChannelParams* params, int index) {
    const float* field = ChannelParamField(params, index);
    return field ? FieldBitsAt(field) : FieldBits{0};
}

void SetChannelBits(ChannelParams* params, int index, FieldBits bits) {
    float* field = ChannelParamField(params, index);
    if (field) StoreFieldBits(field, bits);
}

void CopyChannelField(ChannelParams* to, const ChannelParams* from, int index) {
    const float* source = ChannelParamField(from, index);
    float* target = ChannelParamField(to, index);
    // Copying bytes keeps NaN patterns that a float load and store may alter on some targets.
    if (source && target) std::memcpy(target, source, sizeof *target);
}

void CopyFixedText(char* field, size_t fieldSize, const char* text) {
    if (!field || fieldSize == 0) return;
    size_t length = 0;
    // Null text counts as empty, and length stops at fieldSize - 1, leaving room for the
    // terminator.
    if (text)
        while (length + 1 < fieldSize && text[length] != '\0') ++length;
    if (length) std::memcpy(field, text, length);
    field[length] = '\0';
}
