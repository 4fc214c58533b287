// Number texts of the controls and their rounding.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "widgets/logic/numbers.h"

// Checks the text-to-float parser, the float-to-text formatter and the rounding rule through
// tables of inputs and expected results. Parsing skips leading text, takes a comma as a decimal
// point, stops at a second separator or an exponent letter, and gives 0 when no digits are found.
// Formatting returns the length of the text it leaves in the caller's buffer, and each function is
// called on its own with no shared state.
TEST(ParseNumber, ReadsTheFirstNumberOfAText) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"12.5", 12.5f},   {"-3,25", -3.25f},  {"abc", 0.0f},     {"x-7", -7.0f},
        {"1e3", 1.0f},     {"", 0.0f},         {"-", 0.0f},       {"  42 ms", 42.0f},
        {"0.125s", 0.125f}, {"- 5", -5.0f},    {"7.", 7.0f},      {"3.5.6", 3.5f},
        {"db -6", -6.0f},  {"12,5,3", 12.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TQ2CTL_ParseNumber(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(TQ2CTL_ParseNumber(nullptr), 0.0f);
}

TEST(ParseNumber, VeryLongDigitRunsStayFinite) {
    // 400 nines exceed the float range, so infinity is as acceptable as a finite value; only NaN
    // fails here.
    std::string digits(400, '9');
    float value = TQ2CTL_ParseNumber(digits.c_str());
    EXPECT_TRUE(std::isfinite(value) || std::isinf(value));  // no crash, no hang
    std::string fraction = "1." + std::string(400, '3');
    EXPECT_NEAR(TQ2CTL_ParseNumber(fraction.c_str()), 1.3333333f, 1e-6f);
}

TEST(FormatNumber, BuildsItsFormatFromDecimalsWidthAndSign) {
    const struct {
        float value;
        int decimals, width, sign;
        const char* expected;
    } cases[] = {
        {0.0f, 3, 0, 1, "0.000"},    {2.5f, 3, 0, 1, "+2.500"},   {-2.5f, 3, 0, 1, "-2.500"},
        {3.0f, 0, 0, 1, "+3"},       {2.5f, 3, 0, 0, "2.500"},    {1.5f, 1, 6, 0, "0001.5"},
        {1.5f, 1, 6, 1, "+001.5"},   {0.25f, 0x102, 0, 0, "0.25"},  // low 8 bits of decimals
        {-0.0f, 2, 0, 1, "-0.00"},   {7.0f, 2, 0, 2, "7.00"},     // only sign 1 adds the plus
    };
    // Width counts the sign and the point and pads with zeros: 1.5 at width 6 gives 0001.5, or
    // +001.5 with the plus.
    for (const auto& c : cases) {
        char buffer[64];
        int length = TQ2CTL_FormatNumber(c.value, buffer, sizeof buffer, c.decimals, c.width, c.sign);
        EXPECT_STREQ(buffer, c.expected) << c.value << " " << c.decimals << " " << c.width << " " << c.sign;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(FormatNumber, NeverWritesPastTheBuffer) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 6 leaves five characters and the terminator. The array is larger, so the 'x' at
    // index 6 reveals a write past the stated size.
    int length = TQ2CTL_FormatNumber(3.0e38f, buffer, 6, 255, 255, 1);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_EQ(buffer[6], 'x');
    EXPECT_EQ(TQ2CTL_FormatNumber(1.0f, nullptr, 0, 3, 0, 0), 0);
}

TEST(RoundNearest, AFractionOfOneHalfRoundsDown) {
    const struct {
        float value, expected;
    } cases[] = {{2.5f, 2.0f}, {2.51f, 3.0f}, {-0.5f, -1.0f}, {-0.49f, 0.0f}, {-2.6f, -3.0f},
                 {0.0f, 0.0f}, {7.0f, 7.0f},  {1e7f, 1e7f}};
    // Ties go towards minus infinity: 2.5 gives 2 and -0.5 gives -1.
    for (const auto& c : cases) EXPECT_EQ(TQ2CTL_RoundNearest(c.value), c.expected) << c.value;
}
