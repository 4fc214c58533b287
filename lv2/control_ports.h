// How the control ports drive the current record. A control writes its fields
// only when it moves: when its value differs from the one seen at the last
// block, and from what the record shows for it (so a host that sends the
// values a preset already holds changes no bit of it). A record restored from
// the host's state wins until a control moves.
//
// Order within one block: a moved Preset first loads the factory record of
// its number, whole (any edits of the previous preset are dropped); then Dry,
// Wet and Pre-delay, each if moved, write their fields of the record now
// current. A control that did not move leaves the preset's own value.
//
// Audio thread (the plug-in's run); pure, over a record the caller owns.
#pragma once
#include "engine/preset_record.h"
#include "lv2/ports.h"

struct ControlMemory {
    float seen[kControlPortCount];  // the values of the last block, by port - kFirstControlPort
    int presetNumber;               // the factory preset last loaded through the Preset port (0: none)
};

// The memory of a new instance: the ports' declared defaults, which are what
// the first factory preset shows, as if they had been seen.
void ControlMemoryInit(ControlMemory* memory);

// 1 when any of the values (by port - kFirstControlPort) differs from the one
// seen at the last block.
int ControlsMoved(const ControlMemory* memory, const float values[kControlPortCount]);

// Applies the moved controls to record, in the order above, and remembers the
// values. 1 when the record changed.
int ApplyControls(ControlMemory* memory, const float values[kControlPortCount], PresetRecord* record);

// Takes the values as seen without writing anything (after a state restore).
void AdoptControls(ControlMemory* memory, const float values[kControlPortCount]);
