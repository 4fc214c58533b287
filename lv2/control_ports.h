// How the control ports and the current record agree. The rule: every field
// that has a control plays what its control shows; the fields without one
// (the other reflection combs, the diffusers, the trims, the name) come from
// the factory record the Preset control last chose, or from a restored state.
//
// - Preset: a move to another number loads that factory record; then every
//   channel control writes its field, so a move of Preset alone changes only
//   the fields that have no control. A value outside 1..73 is held to it (0
//   and -5 choose 1, 74 and 1e9 choose 73); a value that is not a number
//   chooses nothing.
// - A channel control writes its field whenever the field does not show the
//   control's value (or shows it only held to the range, or is not a number);
//   one that agrees leaves the field's bits, so applying one of the bundle's
//   presets reproduces its factory record to the bit. A value out of range is
//   held to the range; a value that is not a number is ignored (the field
//   keeps what it holds).
// - Link on: the left controls drive both channels, as the panels' link does
//   (each level keeps its own channel's polarity: the polarity toggles are
//   never linked); the right controls wait, unread, until the link goes off.
// - A restored state gives the fields without a control; the controls win
//   for the others (the host shows and keeps them, the plug-in cannot set
//   them). A state names the factory preset its record came from; a Preset
//   value other than that one loads its own (a host that restores a session
//   and then applies a preset before any block). A state without the name
//   takes the Preset value found with it as it stands, so it does not reload
//   a factory record over the state.
//
// The function of the controls is the same whenever it is taken: the next
// block plays, and a state save stores, ApplyControls of the record and the
// controls as they stand. Pure, over a record and memory the caller owns.
#pragma once
#include "engine/preset_record.h"
#include "lv2/ports.h"

struct ControlMemory {
    float seen[kControlPortCount];  // the values last applied, by port - kFirstControlPort
    int presetNumber;               // the factory preset the Preset value last chose (0: none)
    int linked;                     // the link as last applied
    int pending;                    // apply at the next block even if nothing moved
    int adoptPreset;                // a state was restored: take the Preset value as it stands
};

// The memory of a new instance: the ports' declared defaults as seen, the
// first factory preset chosen, the link off.
void ControlMemoryInit(ControlMemory* memory);

// 1 when the controls must be applied: a value differs from the one last
// applied (bit for bit) or an apply is pending.
int ControlsNeedApply(const ControlMemory* memory, const float values[kControlPortCount]);

// Brings record into agreement with the controls, by the rules above, and
// remembers them. 1 when any byte of the record changed.
int ApplyControls(ControlMemory* memory, const float values[kControlPortCount], PresetRecord* record);

// After a state restore: the factory preset (1..73) whose fields the restored
// record holds, as the state says, so that a later Preset value other than
// it loads its own; for a state that does not say (0), the next apply takes
// the Preset value as it stands.
void TakeRestoredState(ControlMemory* memory, int presetNumber);
