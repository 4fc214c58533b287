#include "editor/logic/pgi_layout.h"

const PgiControl kPgiControls[kPgiControlCount] = {
    {kPgiToggle, kPgiGroupLink, 0, 5, 5},
    {kPgiKnob, kPgiGroupPreDelay, 1, 50, 15},
    {kPgiKnob, kPgiGroupPreDelay, 2, 50, 60},
    {kPgiKnob, kPgiGroupDry, 1, 150, 15},
    {kPgiToggle, kPgiGroupDry, 1, 195, 5},
    {kPgiKnob, kPgiGroupDry, 2, 150, 60},
    {kPgiToggle, kPgiGroupDry, 2, 195, 50},
    {kPgiKnob, kPgiGroupWet, 1, 265, 15},
    {kPgiToggle, kPgiGroupWet, 1, 310, 5},
    {kPgiKnob, kPgiGroupWet, 2, 265, 60},
    {kPgiToggle, kPgiGroupWet, 2, 310, 50},
};

namespace {

// Notify on every change, black pointer outline, palette-10 fill; time knobs
// open the value-entry dialog, level knobs show decibels.
const uint32_t kTimeStyle = 0x012000A0u;
const uint32_t kLevelStyle = 0x014000A0u;

// Levels from -512 dB to +6 dB as linear gains: 10^(-512/20) and 10^(6/20).
const float kLevelMinimum = 2.5118864e-26f;
const float kLevelMaximum = 1.9952623f;

const PgiKnobKind kKinds[] = {
    // Pre-delay: seconds; the entries are N metres at 330 m/s.
    {kTimeStyle, 0.0f, 1.0f, 0.075f, 0.002f,
     {{"delay 10 meters", 0.03030303f}, {"delay 20 meters", 0.06060606f}, {"delay 50 meters", 0.15151516f},
      {"delay 75 meters", 0.22727273f}, {"delay 100 meters", 0.3030303f}},
     5},
    // Dry level, default -3 dB. "-6 db" is exactly one half.
    {kLevelStyle, kLevelMinimum, kLevelMaximum, 0.70794576f, 0.01f,
     {{"+3 db", 1.4125376f}, {"0 db", 1.0f}, {"-6 db", 0.5f}, {"-24 db", 0.06309573f}},
     4},
    // Wet level, default one half.
    {kLevelStyle, kLevelMinimum, kLevelMaximum, 0.5f, 0.01f,
     {{"+3 db", 1.4125376f}, {"0 db", 1.0f}, {"-3 db", 0.70794576f}, {"-24 db", 0.06309573f}},
     4},
};

}  // namespace

const PgiKnobKind& PgiKnobKindOf(int group) {
    switch (group) {
        case kPgiGroupDry: return kKinds[1];
        case kPgiGroupWet: return kKinds[2];
        default: return kKinds[0];
    }
}
