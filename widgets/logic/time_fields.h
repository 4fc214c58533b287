// The fields of the value-entry dialog without its window: the six readings
// of one time (seconds, milliseconds, hertz, beats per minute, metres,
// samples), what an edit of each field changes, and each field's text. The
// dialog reads a field's text, hands it here and refreshes the fields the
// answer lists. Any thread.
#pragma once
#include "widgets/logic/time_context.h"

// Field ids, which are also the child ids of the dialog's controls.
enum TimeFieldId {
    TIME_FIELD_SECONDS = 10,
    TIME_FIELD_MILLISECONDS = 11,
    TIME_FIELD_HERTZ = 12,
    TIME_FIELD_BPM = 13,
    TIME_FIELD_TEMPO = 14,
    TIME_FIELD_METRES = 50,
    TIME_FIELD_SAMPLES = 51,
    TIME_FIELD_TICKS = 60,
    TIME_FIELD_NUMERATOR = 61,    // list box
    TIME_FIELD_DENOMINATOR = 62,  // list box
    TIME_FIELD_POSITION = 63,
    TIME_FIELD_FRAMES = 70,
    TIME_FIELD_FRAME_RATE = 71
};

// One bit per field, for the set of fields to refresh after an edit.
enum : unsigned {
    TIME_BIT_SECONDS = 1u << 0,
    TIME_BIT_MILLISECONDS = 1u << 1,
    TIME_BIT_HERTZ = 1u << 2,
    TIME_BIT_BPM = 1u << 3,
    TIME_BIT_TEMPO = 1u << 4,
    TIME_BIT_METRES = 1u << 5,
    TIME_BIT_SAMPLES = 1u << 6,
    TIME_BIT_TICKS = 1u << 7,
    TIME_BIT_POSITION = 1u << 8,
    TIME_BIT_FRAMES = 1u << 9,
    TIME_BIT_FRAME_RATE = 1u << 10,
    // Every field that shows the time itself (what a new duration refreshes).
    TIME_BITS_OF_TIME = TIME_BIT_SECONDS | TIME_BIT_MILLISECONDS | TIME_BIT_HERTZ | TIME_BIT_BPM |
                        TIME_BIT_METRES | TIME_BIT_SAMPLES | TIME_BIT_POSITION | TIME_BIT_FRAMES
};

// The bit of an edit field's id; 0 for another id (the list boxes included).
unsigned TimeFieldBit(int fieldId);

// The current readings of the dialog, float32 as it shows them. Every reading
// is finite and not negative: numbers too large for a float are limited to
// the largest float, so no field ever shows "inf" or "nan".
struct TimeReadings {
    float seconds;
    float milliseconds;
    float hertz;
    float bpm;
    float metres;
    float samples;  // a whole number
};

// The common rule from a new time in seconds (negative and undefined as 0):
// milliseconds = seconds x 1000, hertz = 1 / seconds and bpm = 60 / seconds
// (both 0 at 0 seconds), metres = seconds x 330, samples = seconds x rate
// rounded to the nearest whole number (halves down).
void TimeReadingsFromSeconds(TimeReadings* readings, float seconds, int32_t rate);

// An edit of field `fieldId` whose text is `text`; `number` is the number the
// text holds (TQ2CTL_ParseNumber of it), used by every field except the
// position, which reads the text. Changes the readings and the context as the
// field asks and returns the bits of the fields to refresh (never the edited
// one: what the user types stays as typed); 0 for an id that is no edit field.
unsigned TimeFieldEdited(TimeReadings* readings, TimeContext* context, int fieldId, float number,
                         const char* text);

// A new selection in the numerator (index 0..63: 64 down to 1) or
// denominator list (index 0..4: 16, 8, 4, 2, 1); returns the bits to refresh
// (the position), 0 when the index is outside the list.
unsigned TimeListSelected(TimeContext* context, int listId, int index);

// "Apply" and a click on a note: the time becomes the musical duration of the
// note list. After a note click the samples are truncated, not rounded.
// Return the bits to refresh.
unsigned TimeApplyDuration(TimeReadings* readings, const TimeContext* context);
unsigned TimeNoteClicked(TimeReadings* readings, const TimeContext* context);

// The text of an edit field from the readings and the context; returns its
// length (0 and an empty text for an id that is no edit field).
int TimeFieldText(const TimeReadings* readings, const TimeContext* context, int fieldId, char* buffer,
                  int bufferSize);

// The list index that shows the context's numerator (64 - numerator) and
// denominator (-1 when the denominator is not in the list).
int TimeNumeratorIndex(const TimeContext* context);
int TimeDenominatorIndex(const TimeContext* context);
