// The musical and video settings of the value-entry dialog, kept by the module
// for the whole process and stored as one 44-byte block ("Dial_tCtx").
#pragma once
#include <cstdint>

struct TimeContext {
    uint16_t notes[5];     // note-value cells 0..14 in order; the first 0xFFFF ends the list
    uint16_t unused;
    int32_t replace;       // 1: a chosen note replaces the list, otherwise it is appended
    float tempo;           // quarter notes per minute
    uint16_t focus;        // id of the field that last had the keyboard focus
    uint16_t focusHigh;    // carried along, never read
    int32_t rate;          // sample rate of the samples field
    int32_t tics;          // ticks per quarter note
    int32_t numerator;     // time signature, 1..64
    int32_t denominator;   // 1, 2, 4, 8 or 16
    float fps;             // video frames per second
};
static_assert(sizeof(TimeContext) == 44, "TimeContext is stored as a 44-byte block");

// The default block: notes {2, end...}, replace 1, 120 bpm, focus 10,
// 44100 Hz, 96 ticks, 4/4, 25 frames per second.
void TimeContextDefaults(TimeContext* context);
