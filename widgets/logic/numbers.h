// Number formatting and parsing of the controls' texts. Any thread.
#pragma once

// Formats value with a printf format built as "%" ["+" when sign is 1 and the
// value is not 0] ["0" width when width is not 0] "." decimals "f"; only the
// low 8 bits of decimals and width count. Writes at most bufferSize - 1
// characters and a terminator; returns the length written.
int TQ2CTL_FormatNumber(float value, char* buffer, int bufferSize, int decimals, int width,
                        int sign);

// Reads a number from free text: a '-' anywhere before the first digit makes
// it negative; '.' or ',' separates the fraction; anything after the number
// (exponent, units) is ignored; no digit (or no text) gives 0.
float TQ2CTL_ParseNumber(const char* text);

// floor(value) + 1 when the fraction is above 0.5, else floor(value):
// a fraction of exactly 0.5 rounds down.
float TQ2CTL_RoundNearest(float value);
