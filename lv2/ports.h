// The LV2 plug-in's ports: their order, symbols, names and ranges, and how a
// control value turns into record fields and back. One table, read by the
// plug-in and by the Turtle generator, so the bundle's description and the
// code never disagree. Any thread (pure functions).
//
// Which fields each control writes, both channels at once:
//   "Preset"    1..73   the whole record: the factory record of that number
//   "Dry"       dB      left.dryLevel and right.dryLevel (the magnitude; each
//                       channel keeps the sign it had)
//   "Wet"       dB      left.wetLevel and right.wetLevel (likewise)
//   "Pre-delay" ms      left.preDelay and right.preDelay
// The levels are stored as the PGi panel's linked level knobs store them:
// the knob's range (-512 dB to +6 dB as linear gains), 10^(dB/20) formed in
// double, times the channel's sign. The bottom of the port's range is "off",
// the knob's lowest gain.
#pragma once
#include <cstdint>
#include "engine/preset_record.h"

enum Lv2Port : uint32_t {
    kPortInputLeft,
    kPortInputRight,
    kPortOutputLeft,
    kPortOutputRight,
    kPortPreset,
    kPortDry,
    kPortWet,
    kPortPreDelay,
    kPortEnabled,  // the host's bypass: 0 bypassed, 1 running
    kPortCount,
};

enum { kAudioPortCount = 4, kFirstControlPort = kPortPreset, kControlPortCount = kPortCount - kPortPreset };

enum PortKind { kAudioInput, kAudioOutput, kControlInput };

struct PortInfo {
    uint32_t index;
    PortKind kind;
    const char* symbol;
    const char* name;
};
extern const PortInfo kPorts[kPortCount];

// Range of a control port in its own unit; its default is what the first
// factory preset shows (PortValueOfRecord).
struct ControlRange {
    float minimum, maximum;
};
ControlRange ControlPortRange(uint32_t port);

// The bottom of the level ports: at or below it (and for a value that is not
// a number) a level is stored as the knob's lowest gain.
const float kLevelPortOffDb = -90.0f;

// What a control port shows for a record: the preset number is not in the
// record (0); the levels are the left channel's magnitude in dB (the off end
// for anything at or below it), the pre-delay the left channel's in ms,
// both held inside the port's range.
float PortValueOfRecord(uint32_t port, const PresetRecord* record);

// The preset number a Preset value selects: nearest whole number; 0 for a
// value outside 1..73 or not a number (such a value selects nothing).
int PresetNumberOfPort(float value);

// The level magnitude a Dry or Wet value stores, inside the knob's range.
float LevelOfPortDb(float decibels);
// The pre-delay in seconds a Pre-delay value stores, inside the knob's range;
// not a number gives 0.
float PreDelayOfPortMs(float milliseconds);
