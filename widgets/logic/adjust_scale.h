// The adjust-value dialog's arithmetic without its window: the range and the
// three ruler steps worked out from a knob's range, the value moved by the
// mouse, and what each row of a ruler shows. Decibel knobs are adjusted in
// decibels. Any thread.
#pragma once
#include <cstdint>

// The three rulers, left to right.
enum { ADJUST_RULER_NONE = 0, ADJUST_RULER_COARSE = 1, ADJUST_RULER_MEDIUM = 2, ADJUST_RULER_FINE = 3 };

struct AdjustScale {
    float value;             // current value, in dB for a decibel knob
    float minimum, maximum;  // range, in whole dB for a decibel knob; minimum <= maximum
    float range;             // maximum - minimum
    float steps[3];          // value change per pixel in the coarse, medium and fine ruler
    int32_t decimals;        // of the ruler labels and the value box, 1..5
    int32_t decibels;        // 1: the knob shows decibels
    float knobMinimum, knobMaximum;  // the knob's own range, what a sent value stays in
    float sent;              // the knob's value: what the last move sent
};

// From the knob's range and value (the limits swapped when the minimum is the
// larger). A decibel knob works on 20 x log10 of each, the limits truncated
// toward zero to whole decibels (+6 dB becomes 5) and the value kept as it is,
// so a press without a move changes nothing; values not above 0 count as
// -1000 dB. With p = log10(range) rounded away from zero (0 for an empty
// range, limited to -30..30), the steps are 10^p x 0.001, 0.00001 and
// 0.0000001 and the decimals 6 - p, limited to 1..5.
void AdjustScaleInit(AdjustScale* scale, float minimum, float maximum, float value, int decibels);

// The value change per pixel of a ruler (1..3); 0 for another number.
float AdjustStep(const AdjustScale* scale, int ruler);

// A mouse move by (dx, dy) pixels in a ruler: the larger of the two motions
// counts (the horizontal one when they are equal), down and right raising the
// value unless `inverse`. The value moves by that many steps, limited to the
// range. Returns the knob value to send (10^(value / 20) for a decibel knob,
// always inside the knob's own range); a move of 0 pixels sends the knob's
// value unchanged.
float AdjustScaleMove(AdjustScale* scale, int ruler, int dx, int dy, int inverse);

// Rows of a ruler. Row i (1 at the top) stands for the value minimum + n x
// step with n = AdjustRulerFirstRow - (i - 1); the current value's row is
// middle row + 1.
int64_t AdjustRulerFirstRow(const AdjustScale* scale, int ruler, int middleRow);

enum : unsigned {
    ADJUST_ROW_LABEL = 1u,  // a long mark and the value's text
    ADJUST_ROW_TICK = 2u,   // a short mark at the right edge
    ADJUST_ROW_HATCH = 4u   // outside the range: a hatching line
};
// What the row of count n shows in the ruler, and its value in *value.
unsigned AdjustRowMarks(const AdjustScale* scale, int ruler, int64_t n, float* value);
