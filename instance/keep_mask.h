// The keep flags of the editor's panels: which flag keeps which field of the
// record when another preset is selected. Flags not in the table are never
// set and never looked at.
#pragma once
#include <cstdint>
#include "engine/preset_record.h"

struct KeepField {
    int flag;     // index into the Engine's keepMask
    int channel;  // 0: left, 1: right
    int param;    // ParamIndex (engine/param_index.h)
};

extern const KeepField kKeepFields[];
extern const int kKeepFieldCount;

// For every flag equal to 1, copies its field from old into target.
void ApplyKeepMask(const int32_t* keepMask, const PresetRecord* old, PresetRecord* target);
