// The preset record: every setting of the reverb in one fixed 584-byte,
// little-endian image. The same bytes are the host chunk, one preset of a bank
// (in memory and in a bank file) and what the editor panels copy out and back.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/field_bits.h"

enum {
    kChannelParamCount = 69,
    kPresetNameSize = 24,   // 23 characters and the terminator
    kPresetRecordSize = 584,
};

// One channel's 69 single-precision parameters, in image order.
// Delays are in seconds except colorDelay (half-rate samples); gains are linear.
struct ChannelParams {
    float preDelay;          // 0: seconds
    float colorDelay;        // 1: half-rate samples, not scaled by the rate
    float colorCoef;         // 2: colour-filter feedback c
    float refDelay[10];      // 3..12: seconds
    float refFeedback[10];   // 13..22
    float refFreqResp[10];   // 23..32: loop low-pass coefficient
    float decayDelay;        // 33: seconds
    float decayFeedback;     // 34
    float decayFreqResp;     // 35
    float diffuseDelay[4];   // 36..39: seconds
    float diffuseGain[4];    // 40..43: exactly 0 switches the diffuser off
    float diffuseDamp[4];    // 44..47
    float dryLevel;          // 48: sign is polarity
    float wetLevel;          // 49: sign is polarity
    float wetTrim;           // 50: multiplies wetLevel
    float colorDirect;       // 51: weight of the colour output in the early sum
    float earlyDirect;       // 52: extra weight of the early sum at the decay comb
    float spare[16];         // 53..68: carried unchanged
};

struct PresetRecord {
    char name[kPresetNameSize];
    unsigned char reserved[4];
    int32_t versionMark;     // 0 shows " V-I ", anything else " V-II "
    ChannelParams left;
    ChannelParams right;
};

static_assert(sizeof(float) == 4, "single-precision floats are 4 bytes");
static_assert(sizeof(ChannelParams) == 276, "ChannelParams image is 276 bytes");
static_assert(sizeof(PresetRecord) == kPresetRecordSize, "PresetRecord image is 584 bytes");
// The place of every field of ChannelParams is checked once, with its index,
// in engine/param_index.h.
static_assert(offsetof(PresetRecord, reserved) == 24, "");
static_assert(offsetof(PresetRecord, versionMark) == 28, "");
static_assert(offsetof(PresetRecord, left) == 32, "");
static_assert(offsetof(PresetRecord, right) == 308, "");

// Parameter by its index 0..68 in image order (the keep flags and tests use
// indices); out-of-range indices read 0 and write nothing. The value, to show
// or to compute with: a copy from field to field goes through the bits below.
float GetChannelParam(const ChannelParams* params, int index);
void SetChannelParam(ChannelParams* params, int index, float value);

// The same fields as their four bytes (engine/field_bits.h), moved unchanged:
// reads of an index out of range give 0, writes and copies do nothing.
FieldBits GetChannelBits(const ChannelParams* params, int index);
void SetChannelBits(ChannelParams* params, int index, FieldBits bits);
void CopyChannelField(ChannelParams* to, const ChannelParams* from, int index);

// Copies text into a fixed field of fieldSize bytes, cut to fieldSize - 1
// characters and zero-terminated; the rest of the field is left as it was.
void CopyFixedText(char* field, size_t fieldSize, const char* text);
