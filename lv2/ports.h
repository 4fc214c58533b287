// The LV2 plug-in's ports: their order, symbols, names, groups and ranges, and
// how a control value turns into record fields and back. One table, read by
// the plug-in and by the Turtle generator, so the bundle's description and
// the code never disagree. Any thread (pure functions).
//
// Every field a panel edits is a control, once per channel, in the group of
// its channel (left, right):
//   PGi  "Pre-Delay"                         ms      preDelay
//        "Dry Level", "Wet Level"            dB      the level's magnitude
//        "Dry Polarity", "Wet Polarity"      toggle  the level's sign (on: negative)
//   CPi  "Color Delay"                       half-rate samples  colorDelay
//        "Color Feedback"                    coef    colorCoef
//   ACI  "REF 1 Delay" .. "REF 3 Delay"      ms      refDelay 0..2
//        "REF 1 Feedback" .. "REF 3 ..."     coef    refFeedback 0..2
//        "REF 1 Freq. Resp." .. "REF 3 ..."  coef    refFreqResp 0..2
//        "DECAY Delay", "DECAY Feedback", "DECAY Freq. Resp."
// Ranges and steps are the panels' own (editor/logic: the PGi and ACI knob
// kinds, the CPi pad modes). Beside them: "Preset" (the factory record whose
// other fields play), "Link" (the left controls drive both channels, as the
// panels' link does) and "Enabled" (the host's bypass).
//
// The first nine ports keep the indices and symbols of the bundle's first
// version; "dry", "wet" and "pre_delay" are now the left channel's.
#pragma once
#include <cstdint>
#include "engine/preset_record.h"

enum Lv2Port : uint32_t {
    kPortInputLeft,
    kPortInputRight,
    kPortOutputLeft,
    kPortOutputRight,
    kPortPreset,
    kPortDry,        // left dry level
    kPortWet,        // left wet level
    kPortPreDelay,   // left pre-delay
    kPortEnabled,    // the host's bypass: 0 bypassed, 1 running
    kPortLink,
    // 10 to 25: the rest of the left group; 26 to 44: the right group, in
    // ChannelControl order (ChannelControlPort)
    kPortCount = 45,
};

enum { kAudioPortCount = 4, kFirstControlPort = kPortPreset, kControlPortCount = kPortCount - kPortPreset };

// What one channel's controls set, in the order of the right group's ports.
enum ChannelControl {
    kControlPreDelay,
    kControlColorDelay,
    kControlColorFeedback,
    kControlRefDelay,         // REF k+1: kControlRefDelay + 3k, feedback + 1, freq. resp. + 2
    kControlDecayDelay = kControlRefDelay + 9,
    kControlDecayFeedback,
    kControlDecayFreqResp,
    kControlDry,
    kControlDryPolarity,
    kControlWet,
    kControlWetPolarity,
    kChannelControlCount,
};

// How a port's value is read, shown and stored.
enum PortKind {
    kKindAudioIn,
    kKindAudioOut,
    kKindPreset,
    kKindEnabled,
    kKindLink,
    kKindPreDelay,    // ms, the PGi pre-delay knob
    kKindDelay,       // ms, the ACI delay knobs
    kKindCoef,        // the ACI coefficient knobs
    kKindColorDelay,  // half-rate samples, the CPi pads
    kKindColorCoef,   // the CPi pads
    kKindDryLevel,    // dB, the PGi dry knob
    kKindWetLevel,    // dB, the PGi wet knob
    kKindPolarity,    // 1 when the level is negative, the PGi polarity toggle
};

enum { kNoSide = -1, kLeftSide = 0, kRightSide = 1 };

struct PortInfo {
    uint32_t index;
    int kind;        // PortKind
    int side;        // kLeftSide, kRightSide, kNoSide
    int control;     // ChannelControl for a channel's control, else -1
    const char* symbol;
    const char* name;
};
extern const PortInfo kPorts[kPortCount];

// The port of a channel's control (side kLeftSide or kRightSide).
uint32_t ChannelControlPort(int side, int control);
// The record field a channel control edits (ParamIndex, engine/param_index.h).
int ChannelControlParam(int control);

// Range of a control port in its own unit, and its step (0: none; the pads
// have no single step, the level knobs step in gain, not in dB).
struct ControlRange {
    float minimum, maximum, step;
};
ControlRange ControlPortRange(uint32_t port);

// The bottom of the level ports: at or below it a level shows as "off", the
// knob's lowest gain.
const float kLevelPortOffDb = -90.0f;

// The menu entries of a knob as the port shows them (its unit), or none.
struct PortPoint {
    const char* label;
    float value;
};
enum { kMaxPortPoints = 6 };
int ControlPortPoints(uint32_t port, PortPoint points[kMaxPortPoints]);

// What a channel control shows for its field of a record: the value in the
// port's unit, held inside the port's range. *exact (when given) says whether
// the field is a number inside the range, so that the port can show it as it
// is (a level below the off end counts: it is "off").
float ShowField(uint32_t port, const PresetRecord* record, int* exact = nullptr);

// The default of a control port: what the first factory preset shows
// (Preset 1, Enabled 1, Link 0).
float ControlPortDefault(uint32_t port);

// What a factory preset sets a port to: its number, link off (the factory
// channels differ), every channel control as the record shows it.
float PresetPortValue(uint32_t port, int number, const PresetRecord* record);

// The preset number a Preset value selects: the nearest whole number held to
// 1..73; 0 for a value that is not a number (it selects nothing).
int PresetNumberOfPort(float value);

// A toggle (Enabled, Link, a polarity): 1 at or above one half, 0 below;
// `previous` for a value that is not a number.
int ToggleOfPort(float value, int previous);

// The field value a channel control's value stores (time, coefficient,
// colour pair: in the field's unit, held to the knob's or pad's range; a
// level port: the magnitude, held to the knob's range, its menu entries
// exactly as the panel stores them). Not for the polarity ports.
float StoreOfPort(uint32_t port, float value);
