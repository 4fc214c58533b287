/*
 * Truncates or rounds first and limits second, all in double, so the int cast sees a number within
 * the limits.
 */
#include "widgets/logic/record_int.h"
#include <cmath>

double TQ2CTL_LimitedDouble(double value, double low, double high) {
    if (std::isnan(value) || value < low) return low;
    if (value > high) return high;
    return value;
}

int TQ2CTL_LimitedInt(double value, int low, int high) {
    // Reversed limits collapse to low.
    if (high < low) high = low;
    return static_cast<int>(TQ2CTL_LimitedDouble(std::trunc(value), low, high));
}

int TQ2CTL_LimitedRound(double value, int low, int high) {
    if (high < low) high = low;
    return static_cast<int>(TQ2CTL_LimitedDouble(std::round(value), low, high));
}
