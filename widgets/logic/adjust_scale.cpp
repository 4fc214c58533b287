/*
 * Turns a knob's range into three ruler steps, moves the value by mouse distance and works out
 * what a ruler row shows. AdjustScaleInit must run first, as the other public functions read the
 * AdjustScale it fills. For a decibel knob, value and limits are held in decibels while sent stays
 * in the knob's own unit, so AdjustScaleMove converts back at the end.
 */
#include "widgets/logic/adjust_scale.h"
#include <cmath>
#include <cstdlib>

namespace {

const double DECIBEL_FLOOR = -1000.0;  // below any positive float (about -897 dB)
const double DECIBEL_CEILING = 1000.0;
const int POWER_LIMIT = 30;            // keeps the steps positive and finite

// Step factors of the coarse, medium and fine rulers, as floats.
const float STEP_FACTORS[3] = {0.001f, 0.0000099999997f, 0.0000001f};

// Label and tick periods in rows, by ruler.
const int LABEL_PERIODS[3] = {50, 25, 20};
const int TICK_PERIODS[3] = {10, 5, 4};

// In double, so that every C library gives the same whole decibels: +6 dB
// (1.9952623) is 5.9999998 and truncates to 5.
double Decibels(float value) {
    if (!(value > 0.0f)) return DECIBEL_FLOOR;
    double decibels = 20.0 * std::log10(static_cast<double>(value));
    if (!(decibels >= DECIBEL_FLOOR)) return DECIBEL_FLOOR;
    return decibels > DECIBEL_CEILING ? DECIBEL_CEILING : decibels;
}

// A value that is not a number fails both comparisons and comes out as low.
float Limited(float value, float low, float high) {
    if (value > high) return high;
    if (!(value >= low)) return low;
    return value;
}

int ValidRuler(int ruler) { return ruler >= ADJUST_RULER_COARSE && ruler <= ADJUST_RULER_FINE; }

}  // namespace

void AdjustScaleInit(AdjustScale* scale, float minimum, float maximum, float value, int decibels) {
    *scale = AdjustScale{};
    if (std::isnan(minimum)) minimum = 0.0f;
    if (std::isnan(maximum)) maximum = minimum;
    if (minimum > maximum) {
        float larger = minimum;
        minimum = maximum;
        maximum = larger;
    }
    // Stored before the decibel conversion, because AdjustScaleMove limits its result in the
    // knob's own unit.
    scale->knobMinimum = minimum;
    scale->knobMaximum = maximum;
    scale->sent = value;
    scale->decibels = decibels ? 1 : 0;
    if (decibels) {
        value = static_cast<float>(Decibels(value));
        minimum = static_cast<float>(std::trunc(Decibels(minimum)));
        maximum = static_cast<float>(std::trunc(Decibels(maximum)));
    }
    scale->value = value;
    scale->minimum = minimum;
    scale->maximum = maximum;
    scale->range = maximum - minimum;

    // p: the decade of the range, rounded away from zero.
    int power = 0;
    // An empty range has no logarithm and an infinite one no decade; both keep power 0.
    if (scale->range > 0.0f && std::isfinite(scale->range)) {
        double logRange = std::log10(static_cast<double>(scale->range));
        // A range of 127 gives 2.1, so power 3, a coarse step of 1 and 3 decimals; 0.5 gives -0.3,
        // so power -1 and 5 decimals.
        double rounded = logRange > 0.0 ? std::ceil(logRange) : std::floor(logRange);
        power = static_cast<int>(Limited(static_cast<float>(rounded), -POWER_LIMIT, POWER_LIMIT));
    }
    int places = 6 - power;
    scale->decimals = places < 1 ? 1 : (places > 5 ? 5 : places);
    float scaleOfRange = static_cast<float>(std::pow(10.0, power));
    for (int i = 0; i < 3; ++i) scale->steps[i] = scaleOfRange * STEP_FACTORS[i];
}

float AdjustStep(const AdjustScale* scale, int ruler) {
    return ValidRuler(ruler) ? scale->steps[ruler - 1] : 0.0f;
}

float AdjustScaleMove(AdjustScale* scale, int ruler, int dx, int dy, int inverse) {
    int delta = std::abs(dx) < std::abs(dy) ? dy : dx;
    if (inverse) delta = -delta;
    // Handing back sent untouched avoids a trip through decibels, whose rounding could alter it.
    if (delta == 0 || !ValidRuler(ruler)) return scale->sent;
    scale->value = Limited(scale->value + AdjustStep(scale, ruler) * static_cast<float>(delta), scale->minimum,
                           scale->maximum);
    float knobValue = scale->decibels ? static_cast<float>(std::pow(10.0, scale->value * 0.05)) : scale->value;
    // Truncated limits can lie outside the knob's range: a maximum of 0.5 is -6.02 dB, kept as -6,
    // which converts back to 0.501.
    scale->sent = Limited(knobValue, scale->knobMinimum, scale->knobMaximum);
    return scale->sent;
}

int64_t AdjustRulerFirstRow(const AdjustScale* scale, int ruler, int middleRow) {
    float step = AdjustStep(scale, ruler);
    if (!(step > 0.0f)) return middleRow;
    double rows = std::trunc((scale->value - scale->minimum) / step);  // in float, as the rows are drawn
    // Bounded before the cast, since converting a double beyond the int64_t range is undefined.
    if (!(rows > -1.0e12)) rows = -1.0e12;  // not a number too
    if (rows > 1.0e12) rows = 1.0e12;
    return middleRow + static_cast<int64_t>(rows);
}

unsigned AdjustRowMarks(const AdjustScale* scale, int ruler, int64_t n, float* value) {
    float v = scale->minimum + static_cast<float>(n) * AdjustStep(scale, ruler);
    if (value) *value = v;
    if (!ValidRuler(ruler)) return 0;
    if (scale->minimum <= v && v <= scale->maximum) {
        unsigned marks = 0;
        // With a coarse step of 0.1, labels fall 5 apart and ticks 1 apart; n = 50 gets both
        // marks.
        if (n % LABEL_PERIODS[ruler - 1] == 0) marks |= ADJUST_ROW_LABEL;
        if (n % TICK_PERIODS[ruler - 1] == 0) marks |= ADJUST_ROW_TICK;
        return marks;
    }
    return n % 2 == 0 ? static_cast<unsigned>(ADJUST_ROW_HATCH) : 0u;
}
