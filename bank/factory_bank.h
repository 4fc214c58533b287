// The factory bank "Derozavuz Ivovar 1": 73 presets stored with one channel's
// parameters each; the builder derives the right channel and applies the fixed
// adjustments (right reflections 2.5 ms later, -3 dB dry, per-comb tilts of
// the loop low-pass).
#pragma once
#include <cstdint>
#include "engine/preset_record.h"

struct BankSet;

enum { kFactoryPresetCount = 73 };

// One factory entry: 308 bytes, one channel's worth of parameters.
struct FactoryPresetEntry {
    char name[28];
    int32_t versionMark;
    ChannelParams params;
};
static_assert(sizeof(FactoryPresetEntry) == 308, "factory entry is 308 bytes");

// The entry of factory preset number (1..73), or none out of range.
const FactoryPresetEntry* FactoryEntry(int presetNumber);

// Turns one entry into a full record (starting from all zero bytes).
void BuildFactoryRecord(const FactoryPresetEntry* entry, PresetRecord* out);

// Fills the slot with the factory bank "Derozavuz Ivovar 1" (73 presets,
// protected; default and working copies equal). 1, or 0 when the slot cannot
// be made. UI thread (the Engine's construction); no lock.
int BuildFactoryBank(BankSet* set, int bank);
