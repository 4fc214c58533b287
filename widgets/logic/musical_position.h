// The musical position of a time: bar, beat and tick in a time signature at a
// tempo, as the value-entry dialog shows it ("     1 /  2 /     0") and reads
// it back. Any thread.
#pragma once

// Writes the position of `milliseconds` as "%6i / %2i / %5i" (bar, beat,
// tick; bar and beat count from 1) into buffer (at most bufferSize - 1
// characters and a terminator) and returns the length written. The tempo
// counts as 1 below 1 (and when it is not a number); ticks below 1 count as
// 1, so a beat of an eighth or a sixteenth is at least one tick long; a
// numerator or denominator of 0 reads as 4 beats. Negative or undefined times
// read as 0 and times beyond about 30 000 years of quarter notes are limited.
// The tick can reach `tics` when its fraction rounds up: the next beat is not
// carried.
int TQ2CTL_FormatPosition(char* buffer, int bufferSize, float milliseconds, float tempo, int tics,
                          int numerator, int denominator);

// Reads "bar / beat / tick" (any non-digits separate the three numbers) and
// returns the time in milliseconds at the tempo, with the same rules for
// tempo, ticks and signature as the format. A missing bar or beat, or one
// of 0, reads as 1, a beat beyond the numerator as 1, a missing tick or one
// beyond the beat's length as 0; a number of 2147483647 or more counts as
// missing.
float TQ2CTL_ParsePosition(const char* text, float tempo, int tics, int numerator, int denominator);
