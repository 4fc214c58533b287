// The ACI panel as a table: every control with its kind, the group whose
// handler it reports to, its channel, id, position and the record field it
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
    kAciGroupRefKnobs,    // REF 1 to REF 3 of one channel: ids 10k, 10k + 1, 10k + 2
    kAciGroupDecayKnobs,  // the decay comb of one channel: ids 1, 2, 3
    kAciGroupEcho,        // ids 1 (left), 2 (right)
    kAciGroupRange,       // ids 0 to 4 of one channel
};

enum { kAciClientWidth = 565, kAciClientHeight = 400, kAciControlCount = 41, kAciRangeCount = 5,
       kAciDelayPresetCount = 5, kAciNoField = -1 };

struct AciControl {
    int kind;     // AciControlKind
    int group;    // AciGroup
    int channel;  // side 0 left, 1 right (ChannelOfSide names it to the record)
    int id;
    int x, y;     // client pixels
    int param;    // parameter index in ChannelParams, kAciNoField for none
    int slot;     // place among the panel's windows of its kind and channel (see AciPanel)
};

extern const AciControl (&kAciControls)[kAciControlCount];

// The row of a group's control by channel and id; none for an unknown id.
const AciControl* FindAciControl(int group, int channel, int id);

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

// What turning a knob to `value` changes: its param of its channel, of both
// channels while link is 1.
RecordChange AciKnobChange(const AciControl& knob, int link, float value);
// Delay and feedback knobs change what the displays show, frequency-response
// knobs do not.
int AciKnobRedrawsDisplay(const AciControl& knob);
