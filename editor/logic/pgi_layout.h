// The PGi panel as a table: its eleven controls in creation order with their
// kind, group, id and position; the three kinds of knob with their value
// models and preset entries. Window-free; user-interface thread.
#pragma once
#include <cstdint>

enum PgiControlKind { kPgiToggle, kPgiKnob };

// Each group has its own handler; within a group id 1 is the left channel and
// id 2 the right (the link toggle's id is 0).
enum PgiGroup { kPgiGroupLink, kPgiGroupPreDelay, kPgiGroupDry, kPgiGroupWet, kPgiGroupCount };

enum { kPgiClientWidth = 376, kPgiClientHeight = 106, kPgiControlCount = 11, kPgiMaxPresets = 5 };

struct PgiControl {
    int kind;   // PgiControlKind
    int group;  // PgiGroup
    int id;
    int x, y;   // client pixels
};
extern const PgiControl kPgiControls[kPgiControlCount];

struct PgiPreset {
    const char* text;
    float value;
};

// A knob's style word, value model and menu entries (pre-delay, dry, wet).
struct PgiKnobKind {
    uint32_t style;
    float minimum, maximum, defaultValue, step;
    PgiPreset presets[kPgiMaxPresets];
    int presetCount;
};
// The knob kind of the pre-delay, dry and wet groups; the pre-delay's for any other.
const PgiKnobKind& PgiKnobKindOf(int group);

// Every knob face is picture 509 with its pivot at (17, 17), on an arc from
// 220 clockwise to 319 degrees.
enum { kPgiKnobCentre = 17, kPgiKnobStart = 220, kPgiKnobEnd = 319 };
