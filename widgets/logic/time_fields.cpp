/*
 * Converts one time between the units in which the dialog shows it. An edit that sets the time is
 * first turned into seconds, TimeReadingsFromSeconds derives the six readings from them, and a
 * typed number that has a reading of its own is then put back over the derived one. The position
 * and the frame count have no reading: TimeFieldText works them out from the readings and the
 * context when asked. The returned bits tell the caller which texts are out of date.
 */
#include "widgets/logic/time_fields.h"
#include <cfloat>
#include <cmath>
#include <cstdio>
#include "widgets/logic/musical_position.h"

namespace {

// 1 / 330: seconds per metre of sound in air, as a float.
const float SECONDS_PER_METRE = 0.0030303029f;
const float METRES_PER_SECOND = 330.0f;

// Every reading and every typed number: not negative, finite.
float Reading(float value) {
    if (!(value > 0.0f)) return 0.0f;  // negative, zero and not a number
    // Infinity, from an overflow or a division by a tiny number, becomes the largest float.
    return value > FLT_MAX ? FLT_MAX : value;
}

// floor + 1 above a half, floor otherwise: a fraction of exactly 0.5 rounds down.
float RoundHalfDown(float value) {
    float whole = std::floor(value);
    // 2.5 gives 2 and 2.75 gives 3.
    return (value - whole > 0.5f) ? whole + 1.0f : whole;
}

// A rate below 0 counts as 0, which makes the sample count 0.
float Rate(int32_t rate) { return static_cast<float>(rate > 0 ? rate : 0); }

struct FieldBit {
    int id;
    unsigned bit;
};
// The numerator and denominator lists have no entry, so TimeFieldBit answers 0 for them.
const FieldBit FIELD_BITS[] = {
    {TIME_FIELD_SECONDS, TIME_BIT_SECONDS},   {TIME_FIELD_MILLISECONDS, TIME_BIT_MILLISECONDS},
    {TIME_FIELD_HERTZ, TIME_BIT_HERTZ},       {TIME_FIELD_BPM, TIME_BIT_BPM},
    {TIME_FIELD_TEMPO, TIME_BIT_TEMPO},       {TIME_FIELD_METRES, TIME_BIT_METRES},
    {TIME_FIELD_SAMPLES, TIME_BIT_SAMPLES},   {TIME_FIELD_TICKS, TIME_BIT_TICKS},
    {TIME_FIELD_POSITION, TIME_BIT_POSITION}, {TIME_FIELD_FRAMES, TIME_BIT_FRAMES},
    {TIME_FIELD_FRAME_RATE, TIME_BIT_FRAME_RATE},
};

int FormatFloat(char* buffer, int bufferSize, const char* format, float value) {
    int length = std::snprintf(buffer, static_cast<size_t>(bufferSize), format, static_cast<double>(value));
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // snprintf returns the length the full text would have had; when the text was cut, the length
    // really stored is bufferSize - 1.
    return length < bufferSize ? length : bufferSize - 1;
}

}  // namespace

unsigned TimeFieldBit(int fieldId) {
    for (const FieldBit& field : FIELD_BITS)
        if (field.id == fieldId) return field.bit;
    return 0;
}

// At 44100 Hz, 0.5 seconds give 500 ms, 2 Hz, 120 bpm, 165 metres and 22050 samples. Seconds are
// limited first, so the tests against 0 below also cover negative input and input that is not a
// number.
void TimeReadingsFromSeconds(TimeReadings* readings, float seconds, int32_t rate) {
    seconds = Reading(seconds);
    readings->seconds = seconds;
    readings->milliseconds = Reading(seconds * 1000.0f);
    readings->hertz = seconds != 0.0f ? Reading(1.0f / seconds) : 0.0f;
    readings->bpm = seconds != 0.0f ? Reading(60.0f / seconds) : 0.0f;
    readings->metres = Reading(seconds * METRES_PER_SECOND);
    readings->samples = Reading(RoundHalfDown(seconds * Rate(rate)));
}

unsigned TimeFieldEdited(TimeReadings* readings, TimeContext* context, int fieldId, float number,
                         const char* text) {
    const float typed = Reading(number);
    const int32_t rate = context->rate;
    switch (fieldId) {
        case TIME_FIELD_SECONDS:
            TimeReadingsFromSeconds(readings, typed, rate);
            break;
        case TIME_FIELD_MILLISECONDS:
            TimeReadingsFromSeconds(readings, typed * 0.001f, rate);
            // Restores the typed number, since the trip through seconds and back can change its
            // last digits. The hertz, bpm and metres cases do the same.
            readings->milliseconds = typed;
            break;
        case TIME_FIELD_HERTZ:
            TimeReadingsFromSeconds(readings, typed != 0.0f ? 1.0f / typed : 0.0f, rate);
            readings->hertz = typed;
            break;
        case TIME_FIELD_BPM:
            TimeReadingsFromSeconds(readings, typed != 0.0f ? 60.0f / typed : 0.0f, rate);
            readings->bpm = typed;
            break;
        case TIME_FIELD_METRES:
            TimeReadingsFromSeconds(readings, typed * SECONDS_PER_METRE, rate);
            readings->metres = typed;
            break;
        case TIME_FIELD_SAMPLES: {
            // Rounded before the division, so the seconds belong to a whole number of samples:
            // 100.5 counts as 100.
            const float samples = Reading(RoundHalfDown(typed));
            // Without a usable rate the time becomes 0, while the samples keep the typed count.
            TimeReadingsFromSeconds(readings, rate > 0 ? samples / Rate(rate) : 0.0f, rate);
            readings->samples = samples;
            break;
        }
        case TIME_FIELD_POSITION: {
            // The text is read with the current tempo, ticks and signature, and the result is in
            // milliseconds, hence the factor 0.001 below.
            const float milliseconds = Reading(TQ2CTL_ParsePosition(
                text, context->tempo, context->tics, context->numerator, context->denominator));
            TimeReadingsFromSeconds(readings, milliseconds * 0.001f, rate);
            readings->milliseconds = milliseconds;
            break;
        }
        case TIME_FIELD_FRAMES:
            // 50 frames at 25 frames per second are 2 seconds; a frame rate of 0 gives 0 seconds.
            TimeReadingsFromSeconds(readings, context->fps != 0.0f ? typed / context->fps : 0.0f, rate);
            break;
        case TIME_FIELD_FRAME_RATE:
            // The time stays as it is; only the frame count that stands for it changes.
            context->fps = typed;
            return TIME_BIT_FRAMES;
        case TIME_FIELD_TEMPO:
            // Must be stored before TimeMusicalDuration reads it. The time is replaced by the
            // length of the note list at the new tempo.
            context->tempo = typed;
            TimeReadingsFromSeconds(readings, TimeMusicalDuration(context), rate);
            return TIME_BITS_OF_TIME;
        case TIME_FIELD_TICKS: {
            // Starts from the raw number, not from typed. The limits are applied before the
            // conversion to an integer, which is undefined for a float out of range; 96.7 gives 96
            // and infinity gives 99999.
            float tics = std::trunc(number);
            if (!(tics >= TIME_TICS_MIN)) tics = TIME_TICS_MIN;  // not a number too
            if (tics > TIME_TICS_MAX) tics = TIME_TICS_MAX;
            context->tics = static_cast<int32_t>(tics);
            return TIME_BIT_POSITION;
        }
        default:
            return 0;
    }
    // Leaves out the edited field, so a refresh does not overwrite what the user is typing.
    return TIME_BITS_OF_TIME & ~TimeFieldBit(fieldId);
}

unsigned TimeListSelected(TimeContext* context, int listId, int index) {
    static const int32_t DENOMINATORS[] = {16, 8, 4, 2, 1};
    if (listId == TIME_FIELD_NUMERATOR && index >= 0 && index < TIME_NUMERATOR_MAX) {
        // Index 0 stands for 64 and index 60 for 4; TimeNumeratorIndex is the inverse.
        context->numerator = TIME_NUMERATOR_MAX - index;
        return TIME_BIT_POSITION;
    }
    if (listId == TIME_FIELD_DENOMINATOR && index >= 0 && index < 5) {
        context->denominator = DENOMINATORS[index];
        return TIME_BIT_POSITION;
    }
    return 0;
}

unsigned TimeApplyDuration(TimeReadings* readings, const TimeContext* context) {
    TimeReadingsFromSeconds(readings, TimeMusicalDuration(context), context->rate);
    return TIME_BITS_OF_TIME;
}

unsigned TimeNoteClicked(TimeReadings* readings, const TimeContext* context) {
    TimeReadingsFromSeconds(readings, TimeMusicalDuration(context), context->rate);
    // Replaces the rounded count: a quarter note at tempo 130 and 44100 Hz lasts about 20353.85
    // samples, which gives 20353 here and 20354 in TimeApplyDuration.
    readings->samples = Reading(std::trunc(readings->seconds * Rate(context->rate)));
    return TIME_BITS_OF_TIME;
}

int TimeFieldText(const TimeReadings* readings, const TimeContext* context, int fieldId, char* buffer,
                  int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    switch (fieldId) {
        case TIME_FIELD_SECONDS: return FormatFloat(buffer, bufferSize, "%.6f", readings->seconds);
        case TIME_FIELD_MILLISECONDS: return FormatFloat(buffer, bufferSize, "%.3f", readings->milliseconds);
        case TIME_FIELD_HERTZ: return FormatFloat(buffer, bufferSize, "%.3f", readings->hertz);
        case TIME_FIELD_BPM: return FormatFloat(buffer, bufferSize, "%.3f", readings->bpm);
        case TIME_FIELD_METRES: return FormatFloat(buffer, bufferSize, "%.3f", readings->metres);
        case TIME_FIELD_SAMPLES: return FormatFloat(buffer, bufferSize, "%.0f", readings->samples);
        case TIME_FIELD_TEMPO: return FormatFloat(buffer, bufferSize, "%.3f", Reading(context->tempo));
        case TIME_FIELD_FRAMES:
            // The inner limit keeps a frame rate that is not a number out of the product, the
            // outer one catches an overflow of the product.
            return FormatFloat(buffer, bufferSize, "%.3f", Reading(Reading(context->fps) * readings->seconds));
        case TIME_FIELD_FRAME_RATE: return FormatFloat(buffer, bufferSize, "%.3f", Reading(context->fps));
        case TIME_FIELD_POSITION:
            return TQ2CTL_FormatPosition(buffer, bufferSize, readings->milliseconds, context->tempo, context->tics,
                                         context->numerator, context->denominator);
        case TIME_FIELD_TICKS: {
            // Padded with zeros to at least four digits: 96 is shown as 0096.
            int length = std::snprintf(buffer, static_cast<size_t>(bufferSize), "%04i", static_cast<int>(context->tics));
            if (length < 0) length = 0;
            return length < bufferSize ? length : bufferSize - 1;
        }
    }
    buffer[0] = '\0';
    return 0;
}

int TimeNumeratorIndex(const TimeContext* context) { return TIME_NUMERATOR_MAX - context->numerator; }

// The order must match DENOMINATORS in TimeListSelected, or the list would show another value than
// the one chosen.
int TimeDenominatorIndex(const TimeContext* context) {
    switch (context->denominator) {
        case 16: return 0;
        case 8: return 1;
        case 4: return 2;
        case 2: return 3;
        case 1: return 4;
    }
    return -1;
}
