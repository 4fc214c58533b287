// The ACI panel as a table: every control with its kind, the group whose
// handler it reports to, its side, id, position and the record field it
// edits, in creation order; the two kinds of knob, the delay presets, the
// range choices. Window-free; user-interface thread.
#pragma once
#include <cstdint>
#include "engine/preset_record.h"
#include "instance/record_change.h"

enum AciControlKind {
    kAciLinkToggle,
    kAciReflectionDisplay,
    kAciDecayDisplay,
    kAciDelayKnob,
    kAciCoefKnob,
    kAciEchoToggle,
    kAciRangeButton,
};

// Each group has its own handler, which tells its controls apart by id.
enum AciGroup {
    kAciGroupLink,
    kAciGroupDisplays,
    kAciGroupRefKnobs,    // REF 1 to REF 3 of one side: ids 10k, 10k + 1, 10k + 2
    kAciGroupDecayKnobs,  // the decay comb of one side: ids 1, 2, 3
    kAciGroupEcho,        // ids 1 (left), 2 (right)
    kAciGroupRange,       // ids 0 to 4 of one side
};

enum { kAciClientWidth = 565, kAciClientHeight = 400, kAciControlCount = 41, kAciRangeCount = 5,
       kAciDelayPresetCount = 5, kAciNoField = -1 };

struct AciControl {
    int kind;     // AciControlKind
    int group;    // AciGroup
    int side;     // 0 left, 1 right (its channel in the record: ChannelOfSide)
    int id;
    int x, y;     // client pixels
    int param;    // parameter index in ChannelParams, kAciNoField for none
    int slot;     // place among the panel's windows of its kind and side (see AciPanel)
};

extern const AciControl (&kAciControls)[kAciControlCount];

// The row of a group's control by side and id; none for an unknown id.
const AciControl* FindAciControl(int group, int side, int id);

// A knob's value model and style word.
struct AciKnobKind {
    uint32_t style;
    float minimum, maximum, defaultValue, step;
};
const AciKnobKind& AciKnobKindOf(int kind);  // kAciDelayKnob or kAciCoefKnob

// The delay knobs' menu presets: the time sound takes for N metres at 330 m/s.
struct AciDelayPreset {
    const char* text;
    float seconds;
};
extern const AciDelayPreset kAciDelayPresets[kAciDelayPresetCount];

// Decibel range of the displays for range buttons 0 to 4.
extern const float kAciRanges[kAciRangeCount];

// What turning a knob to `value` changes: its param of its side's channel,
// of both channels while link is 1.
RecordChange AciKnobChange(const AciControl& knob, int link, float value);
// Delay and feedback knobs change what the displays show, frequency-response
// knobs do not.
int AciKnobRedrawsDisplay(const AciControl& knob);
