// The value-entry dialog's conversions without its window: one value typed in
// each unit, the texts of every other field, at two settings of tempo,
// signature, frame rate and sample rate; the musical position both ways; the
// note list; and the rules that keep a stored context safe to compute with.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "widgets/logic/musical_position.h"
#include "widgets/logic/time_context.h"
#include "widgets/logic/time_fields.h"

namespace {

// The fields whose text the bad-input test reads back after each edit. The numerator and
// denominator are left out because they are set by list index through TimeListSelected, not typed.
const int ALL_FIELDS[] = {TIME_FIELD_SECONDS, TIME_FIELD_MILLISECONDS, TIME_FIELD_HERTZ, TIME_FIELD_BPM,
                          TIME_FIELD_METRES,  TIME_FIELD_SAMPLES,      TIME_FIELD_POSITION, TIME_FIELD_FRAMES,
                          TIME_FIELD_TEMPO,   TIME_FIELD_TICKS,        TIME_FIELD_FRAME_RATE};

// Returns the text as a std::string, so the local buffer may end with the call and EXPECT_EQ
// compares characters instead of pointers.
std::string Text(const TimeReadings& readings, const TimeContext& context, int field) {
    char buffer[128];
    TimeFieldText(&readings, &context, field, buffer, sizeof buffer);
    return buffer;
}

// Context A is the default: 120 bpm, 4/4, 96 ticks, 25 fps, 44100 Hz.
// Context B: 90 bpm, 6/8, 96 ticks, 30 fps, 48000 Hz.
TimeContext Context(char which) {
    // Only the letter B changes anything; any other letter gives the defaults. The ticks stay at
    // the default 96 in both contexts, so a quarter has the same tick count in either set of
    // expected positions.
    TimeContext context;
    TimeContextDefaults(&context);
    if (which == 'B') {
        context.tempo = 90.0f;
        context.numerator = 6;
        context.denominator = 8;
        context.fps = 30.0f;
        context.rate = 48000;
    }
    return context;
}

// One field to read back after the edit. The tables give it by number: 10 seconds, 11
// milliseconds, 12 hertz, 13 bpm, 50 metres, 51 samples, 63 position, 70 frames.
struct Expected {
    int field;
    const char* text;
};

// A case may fill fewer than eight expectations. The rest are zero-initialised, and their null
// text ends the list, so an entry with a null text must not stand before a real one.
struct ConversionCase {
    char context;
    int field;
    float typed;
    const char* text;  // what the field holds (read by the position field only)
    Expected expected[8];
};

// Each row edits one field and follows the value through seconds into the others. For 0.5 s at 90
// bpm in 6/8: 0.75 quarters are 72 ticks, an eighth is 48, so the position is beat 2, tick 24. The
// 24000 samples and 15 frames are 0.5 times the rate and the frame rate.
TEST(TimeFields, OneValueTypedInEachUnitShowsInEveryOtherField) {
    // Metres are counted at 330 a second: 100 m last 0.30303 s, or 13363.6 samples, shown as
    // 13364. The typed position 2 / 3 / 48 in 4/4 is 4 + 2 + 0.5 quarters, 3.25 s at 120 bpm. The
    // tempo row takes its second from the context's note list, a single quarter by default.
    const ConversionCase cases[] = {
        {'A', TIME_FIELD_SECONDS, 0.5f, "0.5",
         {{11, "500.000"}, {12, "2.000"}, {13, "120.000"}, {50, "165.000"}, {51, "22050"},
          {63, "     1 /  2 /     0"}, {70, "12.500"}}},
        {'B', TIME_FIELD_SECONDS, 0.5f, "0.5",
         {{11, "500.000"}, {12, "2.000"}, {13, "120.000"}, {50, "165.000"}, {51, "24000"},
          {63, "     1 /  2 /    24"}, {70, "15.000"}}},
        {'A', TIME_FIELD_MILLISECONDS, 1250.0f, "1250",
         {{10, "1.250000"}, {12, "0.800"}, {13, "48.000"}, {50, "412.500"}, {51, "55125"},
          {63, "     1 /  3 /    48"}, {70, "31.250"}}},
        {'B', TIME_FIELD_MILLISECONDS, 750.0f, "750",
         {{10, "0.750000"}, {12, "1.333"}, {13, "80.000"}, {50, "247.500"}, {51, "36000"},
          {63, "     1 /  3 /    12"}, {70, "22.500"}}},
        {'A', TIME_FIELD_HERTZ, 4.0f, "4",
         {{10, "0.250000"}, {11, "250.000"}, {13, "240.000"}, {50, "82.500"}, {51, "11025"},
          {63, "     1 /  1 /    48"}, {70, "6.250"}}},
        {'B', TIME_FIELD_BPM, 60.0f, "60 bpm",
         {{10, "1.000000"}, {11, "1000.000"}, {12, "1.000"}, {50, "330.000"}, {51, "48000"},
          {63, "     1 /  4 /     0"}, {70, "30.000"}}},
        {'A', TIME_FIELD_METRES, 100.0f, "100",
         {{10, "0.303030"}, {11, "303.030"}, {12, "3.300"}, {13, "198.000"}, {51, "13364"},
          {63, "     1 /  1 /    58"}, {70, "7.576"}}},
        {'A', TIME_FIELD_SAMPLES, 3.0f, "3", {{10, "0.000068"}, {11, "0.068"}}},
        {'A', TIME_FIELD_SAMPLES, 2.5f, "2.5", {{10, "0.000045"}}},  // halves round down: 2 samples
        {'B', TIME_FIELD_SAMPLES, 96000.0f, "96000", {{10, "2.000000"}, {63, "     2 /  1 /     0"}}},
        {'A', TIME_FIELD_POSITION, 0.0f, "2 / 3 / 48",
         {{10, "3.250000"}, {11, "3250.000"}, {51, "143325"}, {70, "81.250"}}},
        {'A', TIME_FIELD_POSITION, 0.0f, "1 / 5 / 0", {{10, "0.000000"}, {12, "0.000"}}},  // beat 5 of 4 is beat 1
        {'B', TIME_FIELD_POSITION, 0.0f, "1 / 4 / 0", {{10, "1.000000"}, {51, "48000"}}},
        {'A', TIME_FIELD_FRAMES, 50.0f, "50", {{10, "2.000000"}, {63, "     2 /  1 /     0"}}},
        {'B', TIME_FIELD_FRAMES, 45.0f, "45", {{10, "1.500000"}, {11, "1500.000"}}},
        {'A', TIME_FIELD_TEMPO, 60.0f, "60", {{10, "1.000000"}, {63, "     1 /  2 /     0"}, {70, "25.000"}}},
    };
    for (const ConversionCase& c : cases) {
        TimeContext context = Context(c.context);
        TimeReadings readings;
        // Starting from 0 s means that a nonzero expectation can only be met by the edit itself,
        // not by a reading left from before.
        TimeReadingsFromSeconds(&readings, 0.0f, context.rate);
        // The edit updates the readings and returns a mask with one bit for each field whose text
        // has to be shown again. Both are checked below, since a correct text without its bit
        // would never reach the display.
        unsigned refresh = TimeFieldEdited(&readings, &context, c.field, c.typed, c.text);
        EXPECT_EQ(refresh & TimeFieldBit(c.field), 0u) << "a field is never refreshed from its own change";
        for (const Expected& e : c.expected) {
            // Stops at the first unused entry; comparing a std::string with a null pointer would
            // be undefined.
            if (!e.text) break;
            EXPECT_NE(refresh & TimeFieldBit(e.field), 0u) << c.context << c.field << " refreshes " << e.field;
            EXPECT_EQ(Text(readings, context, e.field), e.text) << c.context << " typed " << c.text << " in " << c.field;
        }
    }
}

// Frame rate, ticks and signature say how a time is shown, not how long it is. Editing them must
// therefore report just the one dependent field and leave the 0.5 s alone.
TEST(TimeFields, ContextFieldsChangeOnlyWhatDependsOnThem) {
    TimeContext context = Context('A');
    TimeReadings readings;
    TimeReadingsFromSeconds(&readings, 0.5f, context.rate);
    // The same 0.5 s now counts 0.5 x 30 = 15 frames instead of 12.5.
    EXPECT_EQ(TimeFieldEdited(&readings, &context, TIME_FIELD_FRAME_RATE, 30.0f, "30"), TIME_BIT_FRAMES);
    EXPECT_EQ(Text(readings, context, TIME_FIELD_FRAMES), "15.000");
    // Ticks are whole numbers: 480.7 is cut to 480, not rounded to 481, and the text is padded
    // with zeros to four digits.
    EXPECT_EQ(TimeFieldEdited(&readings, &context, TIME_FIELD_TICKS, 480.7f, "480.7"), TIME_BIT_POSITION);
    EXPECT_EQ(context.tics, 480);
    EXPECT_EQ(Text(readings, context, TIME_FIELD_TICKS), "0480");
    // Typed ticks are limited to 1..99999, so 0 becomes 1 and a thousand million becomes 99999.
    // With 0 ticks a quarter, a beat would have no length to divide by.
    TimeFieldEdited(&readings, &context, TIME_FIELD_TICKS, 0.0f, "0");
    EXPECT_EQ(context.tics, 1);
    TimeFieldEdited(&readings, &context, TIME_FIELD_TICKS, 1.0e9f, "1000000000");
    EXPECT_EQ(context.tics, 99999);

    // The lists work by index, not by value: index 58 gives the numerator 64 - 58 = 6, and index 1
    // gives the denominator 8. The two index functions below must lead back to the same entries.
    EXPECT_EQ(TimeListSelected(&context, TIME_FIELD_NUMERATOR, 58), TIME_BIT_POSITION);
    EXPECT_EQ(context.numerator, 6);
    EXPECT_EQ(TimeListSelected(&context, TIME_FIELD_DENOMINATOR, 1), TIME_BIT_POSITION);
    EXPECT_EQ(context.denominator, 8);
    EXPECT_EQ(TimeNumeratorIndex(&context), 58);
    EXPECT_EQ(TimeDenominatorIndex(&context), 1);
    // An index outside the list returns an empty mask and changes nothing, so the numerator chosen
    // above is still 6.
    EXPECT_EQ(TimeListSelected(&context, TIME_FIELD_NUMERATOR, 64), 0u);
    EXPECT_EQ(TimeListSelected(&context, TIME_FIELD_DENOMINATOR, -1), 0u);
    EXPECT_EQ(context.numerator, 6);
}

// Empty, letters, negative, huge and undefined numbers, a tempo or frame rate
// of 0: never a negative, infinite or undefined reading, never "inf" or "nan".
TEST(TimeFields, BadInputGivesFiniteReadings) {
    const float huge = std::numeric_limits<float>::infinity();  // what fifty digits parse to
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The smallest positive float passes a test for zero, yet its reciprocal, about 7e44, is
    // beyond the float range. Typed as hertz or bpm it would give an infinite duration if the
    // result were not limited.
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The fields edited through their number. The position field is missing here because it reads
    // the text, whose odd forms are covered by the parse test.
    const int fields[] = {TIME_FIELD_SECONDS, TIME_FIELD_MILLISECONDS, TIME_FIELD_HERTZ, TIME_FIELD_BPM,
                          TIME_FIELD_METRES,  TIME_FIELD_SAMPLES,      TIME_FIELD_FRAMES, TIME_FIELD_TEMPO,
                          TIME_FIELD_FRAME_RATE, TIME_FIELD_TICKS};
    const struct {
        float number;
        const char* text;
    } inputs[] = {{0.0f, ""}, {0.0f, "abc"}, {0.0f, "-5"}, {huge, "9999"}, {nan, "?"}, {tiny, "0.0"}, {1.0e30f, "1e30"}};
    for (int field : fields) {
        for (const auto& input : inputs) {
            // Context and readings are built anew for each input, because the tempo, ticks and
            // frame rate fields write to the context and one bad value would carry over into the
            // next case.
            TimeContext context = Context('A');
            TimeReadings readings;
            TimeReadingsFromSeconds(&readings, 0.5f, context.rate);
            TimeFieldEdited(&readings, &context, field, input.number, input.text);
            // The tempo and frame rate are checked along with the readings, as an edit can store a
            // bad number there that spoils later conversions.
            for (float reading : {readings.seconds, readings.milliseconds, readings.hertz, readings.bpm,
                                  readings.metres, readings.samples, context.tempo, context.fps}) {
                EXPECT_TRUE(std::isfinite(reading) && reading >= 0.0f) << field << " " << input.text;
            }
            for (int shown : ALL_FIELDS) {
                std::string text = Text(readings, context, shown);
                EXPECT_EQ(text.find("inf"), std::string::npos) << field << " -> " << shown << ": " << text;
                EXPECT_EQ(text.find("nan"), std::string::npos) << field << " -> " << shown << ": " << text;
                // This finds more than the numeric check above: a negative zero passes the
                // comparison with 0 but would be printed with a minus sign.
                EXPECT_EQ(text.find('-'), std::string::npos) << field << " -> " << shown << ": " << text;
            }
        }
    }
    // A frame rate of 0 gives 0 seconds from the frames field; a tempo of 0 a duration of 0.
    TimeContext context = Context('A');
    // Set directly, so that the frames field has to divide by a frame rate of 0.
    context.fps = 0.0f;
    TimeReadings readings;
    TimeReadingsFromSeconds(&readings, 0.5f, context.rate);
    TimeFieldEdited(&readings, &context, TIME_FIELD_FRAMES, 10.0f, "10");
    EXPECT_EQ(readings.seconds, 0.0f);
    // With a tempo of 0 the note list has no finite length, and the duration is taken as 0. The
    // reciprocal of that is 0 hertz too, and the position falls back to the very first beat.
    TimeFieldEdited(&readings, &context, TIME_FIELD_TEMPO, 0.0f, "0");
    EXPECT_EQ(readings.seconds, 0.0f);
    EXPECT_EQ(readings.hertz, 0.0f);
    EXPECT_EQ(Text(readings, context, TIME_FIELD_POSITION), "     1 /  1 /     0");
}

// The time is turned into quarters by the tempo, then split into beats of the denominator and bars
// of the numerator. For 1125 ms at 120 bpm in 7/16: 2.25 quarters are 9 sixteenths, one bar of 7
// and 2 more, so bar 2, beat 3. The parts are padded to 6, 2 and 5 characters, and a bar number
// too large for an int stops at the largest one.
TEST(MusicalPosition, FormatsInEverySignature) {
    const struct {
        float milliseconds, tempo;
        int tics, numerator, denominator;
        const char* text;
    } cases[] = {
        {1250.0f, 120.0f, 96, 4, 4, "     1 /  3 /    48"},
        {750.0f, 120.0f, 96, 6, 8, "     1 /  4 /     0"},
        {3250.0f, 120.0f, 96, 4, 4, "     2 /  3 /    48"},
        {5000.0f, 120.0f, 96, 3, 1, "     1 /  3 /   192"},  // whole-note beats: ticks of the quarters in the beat
        {1750.0f, 120.0f, 96, 3, 2, "     1 /  2 /   144"},
        {1125.0f, 120.0f, 96, 7, 16, "     2 /  3 /     0"},
        {60000.0f, 0.0f, 96, 4, 4, "     1 /  2 /     0"},   // tempo 0 counts as 1
        {500.0f, 120.0f, 96, 0, 0, "     1 /  2 /     0"},    // no signature: 4 beats
        {-500.0f, 120.0f, 96, 4, 4, "     1 /  1 /     0"},
        {250.0f, 120.0f, 1, 6, 8, "     1 /  1 /     0"},    // 1 tick a quarter in 6/8: no division by zero
        {500.0f, 120.0f, 1, 4, 16, "     2 /  1 /     0"},
        {1.0e38f, 1.0e38f, 99999, 64, 16, "2147483647 /  1 /     0"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        TQ2CTL_FormatPosition(buffer, sizeof buffer, c.milliseconds, c.tempo, c.tics, c.numerator, c.denominator);
        EXPECT_STREQ(buffer, c.text) << c.milliseconds << " ms " << c.numerator << "/" << c.denominator;
    }
    char small[8];
    // The 8 bytes hold 7 characters and the terminator. The return value counts the characters
    // stored, unlike snprintf, which would report the full 19.
    EXPECT_EQ(TQ2CTL_FormatPosition(small, sizeof small, 1250.0f, 120.0f, 96, 4, 4), 7);
    EXPECT_STREQ(small, "     1 ");
}

// The parser takes the numbers in order, whatever stands between them, and a missing or unusable
// part counts as the first bar, the first beat or tick 0. So "bar 3" is two whole bars of 4/4 at
// 120 bpm, 4000 ms. A tick equal to the beat's length is still accepted: 96 gives the 500 ms of a
// whole beat.
TEST(MusicalPosition, ParsesBackWithTheSameRules) {
    const struct {
        const char* text;
        float tempo;
        int tics, numerator, denominator;
        float milliseconds;
    } cases[] = {
        {"2 / 3 / 48", 120.0f, 96, 4, 4, 3250.0f},
        {"     1 /  4 /     0", 120.0f, 96, 6, 8, 750.0f},
        {"1/5/0", 120.0f, 96, 4, 4, 0.0f},      // beat beyond the numerator: 1
        {"0 0 0", 120.0f, 96, 4, 4, 0.0f},
        {"", 120.0f, 96, 4, 4, 0.0f},
        {"bar 3", 120.0f, 96, 4, 4, 4000.0f},   // beat and tick missing
        {"1 / 1 / 97", 120.0f, 96, 4, 4, 0.0f}, // a tick beyond the beat: 0
        {"1 / 1 / 96", 120.0f, 96, 4, 4, 500.0f},
        {"1 / 2 / 0", 0.0f, 96, 4, 4, 60000.0f}, // tempo 0 counts as 1, as in the format
        {"1 / 2 / 1", 120.0f, 1, 6, 8, 1000.0f}, // one tick a quarter: an eighth is one tick too
        {"2147483647 / 1 / 0", 120.0f, 96, 4, 4, 0.0f},  // too large: missing
        {"99999999999999999999999999999999999999999999999999 / 2", 120.0f, 96, 4, 4, 500.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TQ2CTL_ParsePosition(c.text, c.tempo, c.tics, c.numerator, c.denominator), c.milliseconds)
            << c.text;
    }
    // The largest position still gives a finite time.
    float far = TQ2CTL_ParsePosition("2147483646 / 64 / 399996", 1.0f, 99999, 64, 1);
    // The position spans about 5.5e16 ticks, far more than 32 bits can count, so a product that
    // wrapped around could show up here as a negative time.
    EXPECT_TRUE(std::isfinite(far) && far > 0.0f);
}

// Cell 2 is a quarter, 3 an eighth and 12 a dotted quarter. The duration is the sum of the listed
// notes at the current tempo, and the list takes five notes at most.
TEST(NoteList, ReplaceOrAppendAndTheDuration) {
    TimeContext context;
    TimeContextDefaults(&context);
    EXPECT_FLOAT_EQ(TimeMusicalDuration(&context), 0.5f);  // a quarter at 120 bpm
    TimeContextAddNote(&context, 12);                        // replace mode: a dotted quarter
    EXPECT_EQ(TimeNoteCount(&context), 1);
    EXPECT_FLOAT_EQ(TimeMusicalDuration(&context), 0.75f);

    // With replace off the note is appended: 0.75 s for the dotted quarter plus 0.5 s for the
    // quarter make 1.25 s.
    context.replace = 0;
    TimeContextAddNote(&context, 2);
    EXPECT_FLOAT_EQ(TimeMusicalDuration(&context), 1.25f);
    for (unsigned cell : {3u, 4u, 0u}) TimeContextAddNote(&context, cell);
    EXPECT_EQ(TimeNoteCount(&context), 5);
    TimeContextAddNote(&context, 3);  // a sixth note starts a new list
    EXPECT_EQ(TimeNoteCount(&context), 1);
    EXPECT_EQ(context.notes[0], 3);
    // The end mark directly after the last note is what bounds the list, so the four older notes
    // behind it no longer count.
    EXPECT_EQ(context.notes[1], TIME_NOTE_END);
    TimeContextAddNote(&context, 15);  // no such cell
    EXPECT_EQ(TimeNoteCount(&context), 1);

    TimeReadings readings;
    TimeReadingsFromSeconds(&readings, 0.0f, context.rate);
    TimeContextDefaults(&context);
    context.replace = 0;
    TimeContextAddNote(&context, 3);  // (2, 3): a quarter and an eighth
    // A click reports all the fields that depend on the time, and the readings follow the whole
    // list: 0.5 s + 0.25 s = 0.75 s.
    EXPECT_EQ(TimeNoteClicked(&readings, &context), TIME_BITS_OF_TIME);
    EXPECT_FLOAT_EQ(readings.seconds, 0.75f);
    context.tempo = 0.0f;
    TimeApplyDuration(&readings, &context);
    EXPECT_EQ(readings.seconds, 0.0f);

    // The note click truncates the samples, the common rule rounds them.
    TimeContextDefaults(&context);
    // Tempo and rate are chosen so that the sample count has a fraction above one half; otherwise
    // truncating and rounding would give the same number.
    context.tempo = 7.0f;
    context.rate = 3;
    TimeNoteClicked(&readings, &context);  // 60 / 7 s x 3 Hz = 25.714...
    EXPECT_EQ(readings.samples, 25.0f);
    TimeApplyDuration(&readings, &context);
    EXPECT_EQ(readings.samples, 26.0f);
}

// What the registry may hold: every field checked on reading.
TEST(TimeContextRules, AStoredBlockIsMadeSafe) {
    TimeContext defaults;
    TimeContextDefaults(&defaults);
    TimeContext context = defaults;
    EXPECT_EQ(TimeContextValidate(&context), 1);
    // A valid block must come back unchanged byte for byte, not merely be accepted.
    EXPECT_EQ(std::memcmp(&context, &defaults, sizeof context), 0);

    // All the fields are spoiled at once, so the check may not stop at the first bad one. The
    // valid note in slot 3 stands behind the bad one and has to go with it.
    context.notes[0] = 3;
    context.notes[1] = 14;
    context.notes[2] = 15;  // ends the list
    context.notes[3] = 2;
    context.replace = 7;
    context.tempo = -1.0f;
    context.focus = 999;
    context.focusHigh = 0xABCD;
    context.rate = 0;
    context.tics = 0;
    context.numerator = 65;
    context.denominator = 3;
    context.fps = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TimeContextValidate(&context), 0);
    EXPECT_EQ(TimeNoteCount(&context), 2);
    EXPECT_EQ(context.notes[3], TIME_NOTE_END);
    EXPECT_EQ(context.notes[4], TIME_NOTE_END);
    // The replace flag falls back to 0, append mode, while the fields checked below, apart from
    // focusHigh, return to their defaults.
    EXPECT_EQ(context.replace, 0);
    EXPECT_EQ(context.tempo, 120.0f);
    EXPECT_EQ(context.focus, 10);
    EXPECT_EQ(context.focusHigh, 0xABCD);  // carried, never read
    EXPECT_EQ(context.rate, 44100);
    EXPECT_EQ(context.tics, 96);
    EXPECT_EQ(context.numerator, 4);
    EXPECT_EQ(context.denominator, 4);
    EXPECT_EQ(context.fps, 25.0f);

    // Edge values that are valid stay.
    context = defaults;
    // A tempo or frame rate of 0 is accepted, because the conversions give defined results for it.
    context.tempo = 0.0f;
    context.tics = 99999;
    context.numerator = 64;
    context.denominator = 16;
    context.fps = 0.0f;
    context.focus = 71;
    EXPECT_EQ(TimeContextValidate(&context), 1);
    // One above the limit. A stored value out of range is replaced by the default 96, whereas a
    // typed one is pinned to 99999.
    context.tics = 100000;
    context.tempo = std::numeric_limits<float>::infinity();
    EXPECT_EQ(TimeContextValidate(&context), 0);
    EXPECT_EQ(context.tics, 96);
    EXPECT_EQ(context.tempo, 120.0f);
}

}  // namespace
