/*
 * Turns floats into text through a printf format assembled at run time, reads them back from
 * loosely written text without using the locale, and rounds to whole numbers.
 */
#include "widgets/logic/numbers.h"
#include <cmath>
#include <cstdio>

int TQ2CTL_FormatNumber(float value, char* buffer, int bufferSize, int decimals, int width,
                        int sign) {
    if (!buffer || bufferSize <= 0) return 0;
    // "%+0255.255f" is the longest format.
    char format[16];
    int n = 0;
    format[n++] = '%';
    // The test looks at the unrounded value, so 0.001 with no decimals still prints as "+0".
    if (sign == 1 && value != 0.0f) format[n++] = '+';
    unsigned widthDigits = static_cast<unsigned>(width) & 0xFFu;
    if (widthDigits != 0) n += std::snprintf(format + n, sizeof format - n, "0%u", widthDigits);
    n += std::snprintf(format + n, sizeof format - n, ".%uf", static_cast<unsigned>(decimals) & 0xFFu);
    int length = std::snprintf(buffer, static_cast<size_t>(bufferSize), format, static_cast<double>(value));
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // snprintf returns the length the full text would need, so a cut text has to report what
    // fitted.
    return length < bufferSize ? length : bufferSize - 1;
}

static int IsDigit(char c) { return c >= '0' && c <= '9'; }

float TQ2CTL_ParseNumber(const char* text) {
    if (!text) return 0.0f;
    // Up to and including the first digit; a '-' on the way makes it negative.
    int negative = 0;
    const char* p = text;
    while (*p && !IsDigit(*p)) {
        if (*p == '-') negative = 1;
        ++p;
    }
    if (!*p) return 0.0f;
    enum { MAX_DIGITS = 50 };
    double number = 0.0;
    for (int count = 0; IsDigit(*p) && count < MAX_DIGITS; ++count, ++p)
        number = number * 10.0 + (*p - '0');
    if (*p == '.' || *p == ',') {
        ++p;
        // Each fraction digit weighs a tenth of the one before: "1,25" adds 2 x 0.1 and 5 x 0.01
        // to 1.
        double scale = 0.1;
        for (int count = 0; IsDigit(*p) && count < MAX_DIGITS; ++count, ++p) {
            number += (*p - '0') * scale;
            scale *= 0.1;
        }
    }
    return static_cast<float>(negative ? -number : number);
}

// Working from floor makes halves go down on both sides of zero: 2.5 gives 2 and -2.5 gives -3.
float TQ2CTL_RoundNearest(float value) {
    float whole = std::floor(value);
    return (value - whole > 0.5f) ? whole + 1.0f : whole;
}
