// Float-to-int conversions of values read from a record. A record comes from a
// host chunk, a bank file or the clipboard, so its floats may be anything (NaN,
// infinities, 1e38): converting such a float to int directly is undefined.
// Every such conversion goes through these: the value is limited in double
// first, so the int conversion is always defined. Any thread.
#pragma once

// value truncated toward zero and limited to low..high; NaN gives low.
int TQ2CTL_LimitedInt(double value, int low, int high);
// value rounded to the nearest int (halves away from zero) and limited to
// low..high; NaN gives low.
int TQ2CTL_LimitedRound(double value, int low, int high);
// value limited to low..high in double; NaN gives low.
double TQ2CTL_LimitedDouble(double value, double low, double high);
