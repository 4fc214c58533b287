// The adjust-value dialog's arithmetic: steps and decimals from a knob's
// range, moves per ruler in both directions, decibel knobs, and the rows of
// the rulers.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "widgets/logic/adjust_scale.h"

namespace {

TEST(AdjustScale, StepsAndDecimalsFollowTheDecadeOfTheRange) {
    const struct {
        float minimum, maximum, value;
        int decibels;
        float coarse, medium, fine;
        int decimals;
    } cases[] = {
        {0.0f, 1.0f, 0.075f, 0, 0.001f, 0.0000099999997f, 0.0000001f, 5},   // a delay knob
        {-0.99f, 0.99f, 0.0f, 0, 0.01f, 0.0001f, 0.000001f, 5},             // a coefficient knob
        {0.99f, -0.99f, 0.0f, 0, 0.01f, 0.0001f, 0.000001f, 5},             // limits swapped
        {20.0f, 20000.0f, 1000.0f, 0, 100.0f, 1.0f, 0.01f, 1},           // log10 19980 = 4.3: p = 5
        {0.0f, 0.05f, 0.01f, 0, 0.00001f, 0.000000099999997f, 0.000000001f, 5},  // log10 0.05 = -1.3: p = -2
        {0.5f, 0.5f, 0.5f, 0, 0.001f, 0.0000099999997f, 0.0000001f, 5},     // an empty range: p = 0
        {2.5118864e-26f, 1.9952623f, 0.70794576f, 1, 1.0f, 0.01f, 0.0001f, 3},  // -512..+5 dB
    };
    for (const auto& c : cases) {
        AdjustScale scale;
        AdjustScaleInit(&scale, c.minimum, c.maximum, c.value, c.decibels);
        EXPECT_FLOAT_EQ(AdjustStep(&scale, ADJUST_RULER_COARSE), c.coarse) << c.minimum << ".." << c.maximum;
        EXPECT_FLOAT_EQ(AdjustStep(&scale, ADJUST_RULER_MEDIUM), c.medium) << c.minimum << ".." << c.maximum;
        EXPECT_FLOAT_EQ(AdjustStep(&scale, ADJUST_RULER_FINE), c.fine) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(scale.decimals, c.decimals) << c.minimum << ".." << c.maximum;
        EXPECT_LE(scale.minimum, scale.maximum);
    }
}

TEST(AdjustScale, MovesByOneStepPerPixelInEachRulerBothWays) {
    AdjustScale scale;
    AdjustScaleInit(&scale, 0.0f, 1.0f, 0.075f, 0);
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 0, 10, 0), 0.085f, 1e-6f);  // 10 down
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_MEDIUM, -20, 0, 0), 0.0848f, 1e-6f);  // 20 left
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_FINE, 0, 5, 1), 0.0847995f, 1e-7f);   // inverse: down lowers
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 5, 2, 0), 0.0897995f, 1e-6f); // horizontal wins
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 3, -4, 0), 0.0857995f, 1e-6f); // 4 up wins over 3 right
    EXPECT_EQ(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 2000, 0, 0), 1.0f);   // limited to the range
    EXPECT_EQ(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, -5000, 0, 0), 0.0f);
    EXPECT_EQ(AdjustScaleMove(&scale, ADJUST_RULER_NONE, 10, 0, 0), 0.0f);       // no ruler: no change
}

TEST(AdjustScale, DecibelKnobsMoveInDecibels) {
    const float minusThree = 0.70794576f;  // -3 dB
    AdjustScale scale;
    AdjustScaleInit(&scale, 2.5118864e-26f, 1.9952623f, minusThree, 1);
    EXPECT_EQ(scale.minimum, -512.0f);
    EXPECT_EQ(scale.maximum, 5.0f);  // +6 dB truncated: the top is out of reach
    EXPECT_NEAR(scale.value, -3.0f, 1e-5f);
    // A press and a move of no pixels send the knob's own value back, bit for bit.
    EXPECT_EQ(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 0, 0, 0), minusThree);
    // Three pixels up in the coarse ruler: -6 dB.
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 0, -3, 0), std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    EXPECT_NEAR(AdjustScaleMove(&scale, ADJUST_RULER_COARSE, 100, 0, 0), std::pow(10.0f, 5.0f / 20.0f), 1e-6f);
    // What is sent stays inside the knob's range even where the dB limits round outward.
    AdjustScaleInit(&scale, 1.3335214f, 2.0f, 1.5f, 1);  // +2.5 dB .. +6.02 dB: 2 .. 6 dB
    for (int pixels : {-1000, 1000}) {
        float sent = AdjustScaleMove(&scale, ADJUST_RULER_COARSE, pixels, 0, 0);
        EXPECT_GE(sent, 1.3335214f);
        EXPECT_LE(sent, 2.0f);
    }
    // A level knob from 0: no infinite decibels.
    AdjustScaleInit(&scale, 0.0f, 1.0f, 0.0f, 1);
    EXPECT_EQ(scale.minimum, -1000.0f);
    EXPECT_TRUE(std::isfinite(scale.value));
    EXPECT_GT(AdjustStep(&scale, ADJUST_RULER_FINE), 0.0f);
}

TEST(AdjustScale, RulerRowsShowTheValueInTheMiddle) {
    AdjustScale scale;
    AdjustScaleInit(&scale, 0.0f, 1.0f, 0.075f, 0);
    const int middleRow = 140;
    int64_t first = AdjustRulerFirstRow(&scale, ADJUST_RULER_COARSE, middleRow);
    EXPECT_EQ(first, middleRow + 75);
    float value = 0.0f;
    // Row middle + 1 shows the value: n = first - middle.
    unsigned marks = AdjustRowMarks(&scale, ADJUST_RULER_COARSE, first - middleRow, &value);
    EXPECT_NEAR(value, 0.075f, 1e-6f);
    EXPECT_EQ(marks, 0u);  // 75 is neither a multiple of 50 nor of 10
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_COARSE, 50, &value), ADJUST_ROW_LABEL | ADJUST_ROW_TICK);
    EXPECT_NEAR(value, 0.05f, 1e-6f);
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_COARSE, 70, nullptr), ADJUST_ROW_TICK);
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_COARSE, -2, nullptr), ADJUST_ROW_HATCH);  // below the range
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_COARSE, -3, nullptr), 0u);
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_FINE, 40, nullptr), ADJUST_ROW_LABEL | ADJUST_ROW_TICK);
    EXPECT_EQ(AdjustRowMarks(&scale, ADJUST_RULER_MEDIUM, 25, nullptr), ADJUST_ROW_LABEL | ADJUST_ROW_TICK);
    // An undefined value still gives a row.
    scale.value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(AdjustRulerFirstRow(&scale, ADJUST_RULER_FINE, middleRow), middleRow - 1000000000000LL);
}

}  // namespace
