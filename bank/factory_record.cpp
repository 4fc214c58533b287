/*
 * Expands a one-channel factory entry into a stereo record: both channels start as the same copy,
 * then the right reflections are delayed and each comb's low-pass is shifted differently per side.
 */
#include "bank/factory_bank.h"
#include <cstring>

namespace {

// Per-comb offsets of the loop low-pass coefficient, left and right: small
// opposite tilts that decorrelate the two channels' tails.
const float kLeftFreqRespTilt[10] = {0.05f, 0.01f, -0.02f, 0.01f, 0.02f, -0.05f, 0.02f, -0.07f, 0.02f, -0.01f};
const float kRightFreqRespTilt[10] = {0.06f, -0.02f, 0.01f, 0.05f, -0.04f, 0.05f, -0.02f, 0.07f, -0.02f, 0.01f};

const float kRightReflectionLag = 0.0025f;  // seconds
const float kFactoryDryLevel = 0.70794576f; // -3 dB, bit pattern 0x3F353BEF
const float kFreqRespCeiling = 0.9f;

float ClampFreqResp(float value) {
    if (!(value >= 0.0f)) return 0.0f;  // NaN included
    if (value > kFreqRespCeiling) return kFreqRespCeiling;
    return value;
}

}  // namespace

void BuildFactoryRecord(const FactoryPresetEntry* entry, PresetRecord* out) {
    std::memset(out, 0, sizeof *out);
    size_t nameLength = strnlen(entry->name, sizeof entry->name);
    // Leaves at least one zero byte of the memset behind the name, so the stored name is
    // terminated.
    if (nameLength > sizeof out->name - 1) nameLength = sizeof out->name - 1;
    std::memcpy(out->name, entry->name, nameLength);
    out->versionMark = entry->versionMark;
    out->left = entry->params;
    out->right = entry->params;
    for (int k = 0; k < 10; ++k) out->right.refDelay[k] += kRightReflectionLag;
    // Overrides the 0.5 that the factory table gives as dry level.
    out->left.dryLevel = kFactoryDryLevel;
    out->right.dryLevel = kFactoryDryLevel;
    for (int k = 0; k < 10; ++k) {
        // A left base of 0 with tilt -0.02 is clamped to 0; a right base of 0.8 with tilt 0.07
        // gives 0.87, below the ceiling.
        out->left.refFreqResp[k] = ClampFreqResp(out->left.refFreqResp[k] + kLeftFreqRespTilt[k]);
        out->right.refFreqResp[k] = ClampFreqResp(out->right.refFreqResp[k] + kRightFreqRespTilt[k]);
    }
}
