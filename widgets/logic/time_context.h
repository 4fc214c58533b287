// The musical and video settings of the value-entry dialog, kept by the module
// for the whole process and stored as one 44-byte block ("Dial_tCtx"): the
// note values of the musical duration, tempo, sample rate, ticks per quarter,
// time signature and frame rate. Any thread; the dialog uses it on the
// user-interface thread only.
#pragma once
#include <cstdint>

enum {
    TIME_NOTE_SLOTS = 5,          // notes of one musical duration
    TIME_NOTE_CELLS = 15,         // cells of the 5 x 3 note picture
    TIME_NOTE_END = 0xFFFF,       // ends the note list
    TIME_TICS_MIN = 1,
    TIME_TICS_MAX = 99999,
    TIME_NUMERATOR_MAX = 64
};

struct TimeContext {
    uint16_t notes[TIME_NOTE_SLOTS];  // note-value cells 0..14 in order; the first 0xFFFF ends the list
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

// Makes a block read from the registry safe to compute with; returns 1 when
// it was already valid. A note cell outside 0..14 ends the list there (the
// entries after it become 0xFFFF); replace other than 1 becomes 0; a focus
// that is no field of the dialog becomes 10; ticks outside 1..99999, a
// numerator outside 1..64, a denominator other than 1, 2, 4, 8 or 16, a rate
// not above 0 and a tempo or frame rate that is negative or not finite take
// their defaults.
int TimeContextValidate(TimeContext* context);

// The length of a note cell in quarter notes (plain, triplet and dotted rows
// of the note picture); 0 for a cell outside 0..14.
float TimeNoteLength(unsigned cell);

// The number of notes in the list: up to the first entry that is not a cell.
int TimeNoteCount(const TimeContext* context);

// A click on a note cell: with replace 1 the list becomes that one note;
// otherwise the note goes into the first free entry, and a full list starts
// again with that note. A cell outside 0..14 changes nothing.
void TimeContextAddNote(TimeContext* context, unsigned cell);

// The length of the note list in seconds at the context's tempo: the sum of
// the lengths in quarter notes x 60 / tempo; 0 when the tempo is not above 0
// (or not finite).
float TimeMusicalDuration(const TimeContext* context);
