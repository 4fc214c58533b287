/*
 * Fills the dialog's settings block with defaults, repairs one that was stored, and turns its note
 * list and tempo into a duration in seconds. The functions keep no state of their own and work on
 * the TimeContext they are given. TimeNoteCount decides where the note list ends; repairing,
 * adding and summing all rely on it, so a cell is known to be in range before it indexes
 * NOTE_LENGTHS.
 */
#include "widgets/logic/time_context.h"
#include <cmath>
#include <cstring>

namespace {

// Lengths in quarter notes, by cell of the note picture, row by row: plain
// (whole to sixteenth), triplet (two thirds of each) and dotted (one and a
// half of each).
const float NOTE_LENGTHS[TIME_NOTE_CELLS] = {
    4.0f,       2.0f,       1.0f,       0.5f,        0.25f,
    2.6666667f, 1.3333334f, 0.6666667f, 0.33333334f, 0.16666667f,
    6.0f,       3.0f,       1.5f,       0.75f,       0.375f,
};

// The fields of the value-entry dialog that can hold the keyboard focus.
const uint16_t FOCUS_IDS[] = {10, 11, 12, 13, 14, 50, 51, 60, 61, 62, 63, 70, 71};

int IsFiniteNotNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

int IsFocusId(uint16_t id) {
    for (uint16_t focusId : FOCUS_IDS)
        if (focusId == id) return 1;
    return 0;
}

int IsDenominator(int32_t value) {
    return value == 1 || value == 2 || value == 4 || value == 8 || value == 16;
}

}  // namespace

void TimeContextDefaults(TimeContext* context) {
    // Clears unused and focusHigh too, so two default blocks are equal byte for byte.
    std::memset(context, 0, sizeof *context);
    context->notes[0] = 2;  // a quarter note
    for (int i = 1; i < TIME_NOTE_SLOTS; ++i) context->notes[i] = TIME_NOTE_END;
    context->replace = 1;
    context->tempo = 120.0f;
    context->focus = 10;
    context->rate = 44100;
    context->tics = 96;
    context->numerator = 4;
    context->denominator = 4;
    context->fps = 25.0f;
}

int TimeContextValidate(TimeContext* context) {
    TimeContext defaults;
    TimeContextDefaults(&defaults);
    TimeContext before = *context;
    int count = TimeNoteCount(context);
    // Whatever follows the first bad cell goes as well: {2, 20, 3, ...} becomes {2, end, end,
    // ...}.
    for (int i = count; i < TIME_NOTE_SLOTS; ++i) context->notes[i] = TIME_NOTE_END;
    if (context->replace != 1) context->replace = 0;
    // A tempo of 0 passes; TimeMusicalDuration then answers 0.
    if (!IsFiniteNotNegative(context->tempo)) context->tempo = defaults.tempo;
    if (!IsFocusId(context->focus)) context->focus = defaults.focus;
    if (context->rate <= 0) context->rate = defaults.rate;
    if (context->tics < TIME_TICS_MIN || context->tics > TIME_TICS_MAX) context->tics = defaults.tics;
    if (context->numerator < 1 || context->numerator > TIME_NUMERATOR_MAX) context->numerator = defaults.numerator;
    if (!IsDenominator(context->denominator)) context->denominator = defaults.denominator;
    if (!IsFiniteNotNegative(context->fps)) context->fps = defaults.fps;
    // Comparing bytes works because the struct has no padding. The unused and focusHigh fields are
    // not repaired, so their contents never make a block count as invalid.
    return std::memcmp(&before, context, sizeof before) == 0;
}

float TimeNoteLength(unsigned cell) { return cell < TIME_NOTE_CELLS ? NOTE_LENGTHS[cell] : 0.0f; }

int TimeNoteCount(const TimeContext* context) {
    int count = 0;
    while (count < TIME_NOTE_SLOTS && context->notes[count] < TIME_NOTE_CELLS) ++count;
    return count;
}

void TimeContextAddNote(TimeContext* context, unsigned cell) {
    if (cell >= TIME_NOTE_CELLS) return;
    int count = TimeNoteCount(context);
    if (context->replace == 1 || count == TIME_NOTE_SLOTS) count = 0;
    context->notes[count] = static_cast<uint16_t>(cell);
    // Wipes the old tail: after a restart at entry 0 the former notes behind it would otherwise
    // still be counted.
    for (int i = count + 1; i < TIME_NOTE_SLOTS; ++i) context->notes[i] = TIME_NOTE_END;
}

float TimeMusicalDuration(const TimeContext* context) {
    // The negated test also catches a tempo that is not a number.
    if (!(context->tempo > 0.0f) || !std::isfinite(context->tempo)) return 0.0f;
    float quarters = 0.0f;
    for (int i = 0, count = TimeNoteCount(context); i < count; ++i) quarters += NOTE_LENGTHS[context->notes[i]];
    // A quarter and an eighth at tempo 120 give 1.5 x 60 / 120 = 0.75 seconds.
    return quarters * 60.0f / context->tempo;
}
