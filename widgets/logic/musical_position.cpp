#include "widgets/logic/musical_position.h"
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The tempo both directions use: below one quarter a minute (or not a number)
// it counts as 1, so neither divides by zero.
long double EffectiveTempo(float tempo) { return tempo >= 1.0f ? static_cast<long double>(tempo) : 1.0L; }

int64_t EffectiveTics(int tics) { return tics >= 1 ? tics : 1; }

int64_t BeatsPerBar(int numerator, int denominator) {
    return (numerator <= 0 || denominator == 0) ? 4 : numerator;
}

// Ticks of one beat of the signature, at least 1.
int64_t TicksPerBeat(int64_t tics, int denominator) {
    int64_t ticks = tics;
    switch (denominator) {
        case 1: ticks = tics * 4; break;
        case 2: ticks = tics * 2; break;
        case 8: ticks = tics / 2; break;
        case 16: ticks = tics / 4; break;
        default: break;
    }
    return ticks >= 1 ? ticks : 1;
}

// About 30 000 years of quarter notes at 120 bpm: the bar number stays an int.
const long double MAX_QUARTERS = 2.0e12L;

int ClampToInt(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int>(value); }

// The next number of the text from *p: non-digits are skipped, the digits
// read, and the character after them is taken as the separator. -1 when the
// text ends first or when the number reaches 2147483647.
int64_t NextNumber(const char** p) {
    const char* s = *p;
    while (*s && !(*s >= '0' && *s <= '9')) ++s;
    if (!*s) {
        *p = s;
        return -1;
    }
    int64_t number = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (number < INT32_MAX) number = number * 10 + (*s - '0');
    if (*s) ++s;
    *p = s;
    return number >= INT32_MAX ? -1 : number;
}

}  // namespace

int TQ2CTL_FormatPosition(char* buffer, int bufferSize, float milliseconds, float tempo, int tics,
                          int numerator, int denominator) {
    if (!buffer || bufferSize <= 0) return 0;
    const int64_t ticks = EffectiveTics(tics);
    long double quarters = EffectiveTempo(tempo) * static_cast<long double>(milliseconds) / 60000.0L;
    if (!(quarters >= 0.0L)) quarters = 0.0L;
    if (quarters > MAX_QUARTERS) quarters = MAX_QUARTERS;
    const int64_t m = static_cast<int64_t>(std::floor(quarters));
    const int64_t o = static_cast<int64_t>(std::nearbyint((quarters - m) * ticks));  // halves to even

    // B counts the signature's beats, T the ticks into the last one.
    int64_t beats, tick;
    switch (denominator) {
        case 1:
            beats = m / 4;
            tick = o + ticks * (m % 4);
            break;
        case 2:
            beats = m / 2;
            tick = o + (m % 2 ? ticks : 0);
            break;
        case 8:
        case 16: {
            const int64_t perQuarter = denominator == 8 ? 2 : 4;
            const int64_t beatTicks = TicksPerBeat(ticks, denominator);
            beats = perQuarter * m + o / beatTicks;
            tick = o % beatTicks;
            break;
        }
        default:
            beats = m;
            tick = o;
            break;
    }
    const int64_t perBar = BeatsPerBar(numerator, denominator);
    int length = std::snprintf(buffer, static_cast<size_t>(bufferSize), "%6i / %2i / %5i",
                               ClampToInt(beats / perBar + 1), ClampToInt(beats % perBar + 1), ClampToInt(tick));
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return length < bufferSize ? length : bufferSize - 1;
}

float TQ2CTL_ParsePosition(const char* text, float tempo, int tics, int numerator, int denominator) {
    if (!text) text = "";
    const char* p = text;
    int64_t bar = NextNumber(&p);
    int64_t beat = NextNumber(&p);
    int64_t tick = NextNumber(&p);
    const int64_t ticks = EffectiveTics(tics);
    const int64_t beatTicks = TicksPerBeat(ticks, denominator);
    const int64_t perBar = BeatsPerBar(numerator, denominator);
    if (bar <= 0) bar = 1;
    if (beat <= 0 || beat > perBar) beat = 1;
    if (tick < 0 || tick > beatTicks) tick = 0;
    long double total = static_cast<long double>(bar - 1) * perBar * beatTicks +
                        static_cast<long double>(beat - 1) * beatTicks + static_cast<long double>(tick);
    return static_cast<float>(total * 60000.0L / (static_cast<long double>(ticks) * EffectiveTempo(tempo)));
}
