// The PGi panel's rules without its window: how a signed level in the record
// shows as a magnitude knob and a polarity toggle, what a knob or a toggle
// change stores, which channels a change reaches with the link on or off, and
// the keep menu's commands. Any thread; the panel runs them on the
// user-interface thread.
#pragma once
#include <cstdint>
#include "editor/logic/keep_flags.h"
#include "instance/record_change.h"

// A stored level s as the panel shows it: the knob at |s|, the toggle on
// (1.0) exactly when s is below zero, the sign -1.0 then and +1.0 otherwise.
// Minus zero is not below zero: it shows as +0 with the toggle off. Nor is a
// NaN of either sign: it shows with the toggle off and the sign +1.0, so a
// linked knob never takes a polarity from a level that is not a number.
struct PgiLevelShown {
    float magnitude;
    float toggle;
    float sign;
};
PgiLevelShown PgiShowLevel(FieldBits stored);

// The level a toggle change stores for the stored level s: exactly 1.0 turns
// the polarity on (-|s|, so 0 becomes minus zero), anything else off (|s|).
// Only the sign bit changes: a NaN keeps its payload and its quiet bit.
// *sign becomes the sign now shown (-1.0 on, +1.0 off, a NaN's as well).
FieldBits PgiToggledLevel(FieldBits stored, float toggleValue, float* sign);

// What a level knob (id 1 left, 2 right) turned to x writes: with the link on
// both channels, each with its own sign, and the other knob follows; with the
// link off only the knob's own channel. Nothing for another id.
struct PgiLevelChange {
    int writeLeft, writeRight;
    float left, right;   // the levels to store
    int followingKnob;   // kLeftChannel or kRightChannel: the knob set to x without notifying; 0 none
};
PgiLevelChange PgiLevelKnobChange(int link, int id, float x, const float signs[2]);

// What a pre-delay knob (id 1 left, 2 right) writes: selector kBothChannels with the
// link on (one locked write) and the other knob follows; its own channel with
// the link off. selector -1 for another id.
struct PgiPreDelayChange {
    int selector;
    int followingKnob;
};
PgiPreDelayChange PgiPreDelayKnobChange(int link, int id);

// The keep menu: 100 keeps all six fields, 101 none, 200-202 and 300-302
// toggle pre-delay, dry and wet of the left and the right channel. 1 when the
// id is one of them.
enum { PGI_KEEP_CHECK_COUNT = 6 };
int PgiKeepCommand(int32_t* keepMask, int id);
// The flag behind each checkable item, in the order 200, 300, 201, 301, 202,
// 302; "Keep All Parameters" and "Keep nothing" never carry a check.
extern const KeepCheck kPgiKeepChecks[PGI_KEEP_CHECK_COUNT];
