// The knob's value model: the dial's arc, logarithmic decades, the angular
// mode's dead zone, steps that end exactly at the limits, drag and wheel step
// counts in every mouse mode.
#include <gtest/gtest.h>
#include <cmath>
#include "widgets/logic/rotatif_mapping.h"

namespace {

const double kPi = 3.14159265358979;
double Degrees(float radians) { return radians * 180.0 / kPi; }

RotatifMapping Linear01() {
    RotatifMapping m;
    EXPECT_EQ(RotatifMappingInit(&m, 220, 319, 0.0f, 1.0f, 0), 1);
    return m;
}

TEST(RotatifMapping, LinearKnobRunsClockwiseOverTheTop) {
    RotatifMapping m = Linear01();
    EXPECT_NEAR(Degrees(m.sweep), 261.0, 1e-4);
    const struct {
        float value;
        double degrees;
    } cases[] = {{0.0f, 220.0}, {1.0f, 319.0}, {0.5f, 89.5}, {0.25f, 154.75}, {0.9f, 345.1}};
    for (const auto& c : cases) {
        float angle = RotatifAngleOf(&m, c.value);
        EXPECT_GE(angle, 0.0f);
        EXPECT_NEAR(Degrees(angle), c.degrees, 2e-3) << c.value;
        EXPECT_NEAR(RotatifValueOf(&m, angle), c.value, 1e-6) << c.value;
    }
}

TEST(RotatifMapping, LogarithmicKnobTurnsEquallyPerDecade) {
    RotatifMapping m;
    ASSERT_EQ(RotatifMappingInit(&m, 220, 319, 20.0f, 20000.0f, 1), 1);
    EXPECT_NEAR(Degrees(RotatifAngleOf(&m, 20.0f)), 220.0, 1e-3);
    EXPECT_NEAR(Degrees(RotatifAngleOf(&m, 20000.0f)), 319.0, 1e-3);
    // Three decades over 261 degrees: 87 degrees each, clockwise.
    const float decades[] = {20.0f, 200.0f, 2000.0f, 20000.0f};
    for (int i = 0; i < 3; ++i) {
        double a = Degrees(RotatifAngleOf(&m, decades[i])), b = Degrees(RotatifAngleOf(&m, decades[i + 1]));
        double turned = std::fmod(a - b + 360.0, 360.0);
        EXPECT_NEAR(turned, 87.0, 1e-3) << decades[i];
        EXPECT_NEAR(RotatifValueOf(&m, RotatifAngleOf(&m, decades[i])), decades[i], decades[i] * 1e-5);
    }
    // A step is a ratio: two steps of 10 from 20 give 2000; the range holds.
    EXPECT_FLOAT_EQ(RotatifStepped(&m, 20.0f, 10.0f, 2), 2000.0f);
    EXPECT_EQ(RotatifStepped(&m, 2000.0f, 10.0f, 2), 20000.0f);
    EXPECT_EQ(RotatifStepped(&m, 200.0f, 10.0f, -5), 20.0f);
}

TEST(RotatifMapping, RangesThatWouldDivideByZeroAreRefused) {
    const struct {
        float minimum, maximum;
        int logarithmic;
    } refused[] = {{1.0f, 1.0f, 0}, {0.0f, 0.0f, 0}, {0.0f, 1.0f, 1}, {-1.0f, 1.0f, 1}, {5.0f, 5.0f, 1},
                   {NAN, 1.0f, 0},  {0.0f, INFINITY, 0}, {0.0f, NAN, 1}, {-3e38f, 3e38f, 0}};
    for (const auto& c : refused) {
        RotatifMapping m = {};
        m.k = 42.0f;
        EXPECT_EQ(RotatifMappingInit(&m, 220, 319, c.minimum, c.maximum, c.logarithmic), 0)
            << c.minimum << ".." << c.maximum << " log " << c.logarithmic;
        EXPECT_EQ(m.k, 42.0f);  // untouched
    }
    RotatifMapping m;
    EXPECT_EQ(RotatifMappingInit(&m, 90, 90, 0.0f, 1.0f, 0), 1);  // a whole turn
    EXPECT_NEAR(Degrees(m.sweep), 360.0, 1e-3);
}

TEST(RotatifMapping, ALogarithmicRangeOfManyDecadesStaysFinite) {
    RotatifMapping m;
    ASSERT_EQ(RotatifMappingInit(&m, 220, 319, 1e-30f, 1e30f, 1), 1);
    for (float value : {1e-30f, 1e-10f, 1.0f, 1e10f, 1e30f}) {
        float angle = RotatifAngleOf(&m, value);
        EXPECT_TRUE(std::isfinite(angle)) << value;
        EXPECT_NEAR(RotatifValueOf(&m, angle) / value, 1.0f, 1e-3f) << value;
    }
    EXPECT_NEAR(Degrees(RotatifAngleOf(&m, 1.0f)), 220.0 - 130.5, 1e-3);
}

TEST(RotatifMapping, StepsEndExactlyAtTheLimits) {
    RotatifMapping m = Linear01();
    EXPECT_EQ(RotatifStepped(&m, 0.995f, 0.001f, 10), 1.0f);
    EXPECT_EQ(RotatifStepped(&m, 1.0f, 0.001f, 10), 1.0f);
    EXPECT_EQ(RotatifStepped(&m, 0.004f, 0.001f, -10), 0.0f);
    EXPECT_FLOAT_EQ(RotatifStepped(&m, 0.5f, 0.001f, 1), 0.501f);
    EXPECT_EQ(RotatifLimit(&m, 7.0f), 1.0f);
    EXPECT_EQ(RotatifLimit(&m, -7.0f), 0.0f);
    EXPECT_EQ(RotatifLimit(&m, NAN), 0.0f);
    EXPECT_EQ(RotatifLimit(&m, INFINITY), 1.0f);
    EXPECT_EQ(RotatifLimit(&m, 0.25f), 0.25f);
}

// A mouse at the given angle (degrees, y upwards) from the pivot.
float Pointed(const RotatifMapping& m, double degrees) {
    float angle = -1.0f;
    double r = 12.0, a = degrees * kPi / 180.0;
    EXPECT_EQ(RotatifPointedAngle(&m, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), &angle),
              1);
    return angle;
}

TEST(RotatifMapping, AngularModeFollowsTheMouseAndPinsInTheDeadZone) {
    RotatifMapping m = Linear01();
    EXPECT_NEAR(RotatifValueOf(&m, Pointed(m, 89.5)), 0.5f, 1e-5);
    EXPECT_NEAR(RotatifValueOf(&m, Pointed(m, 220.0)), 0.0f, 1e-5);
    EXPECT_NEAR(RotatifValueOf(&m, Pointed(m, 180.0)), 40.0 / 261.0, 1e-5);
    // The gap from 220 down to 319 degrees: the side nearer the end gives the
    // maximum, the side nearer the start the minimum.
    EXPECT_EQ(Pointed(m, 300.0), m.end);
    EXPECT_EQ(Pointed(m, 271.0), m.end);
    EXPECT_EQ(Pointed(m, 269.0), m.start);
    EXPECT_EQ(Pointed(m, 230.0), m.start);
    EXPECT_EQ(RotatifValueOf(&m, m.start), 0.0f);
    EXPECT_EQ(RotatifValueOf(&m, m.end), 1.0f);
    // Pinned means the limits exactly, also where the arc's arithmetic would
    // round below them (a coefficient knob).
    RotatifMapping coef;
    ASSERT_EQ(RotatifMappingInit(&coef, 220, 319, -0.99f, 0.99f, 0), 1);
    EXPECT_EQ(RotatifValueOf(&coef, Pointed(coef, 300.0)), 0.99f);
    EXPECT_EQ(RotatifValueOf(&coef, Pointed(coef, 240.0)), -0.99f);
    // On the pivot nothing is pointed at.
    float angle = 5.0f;
    EXPECT_EQ(RotatifPointedAngle(&m, 0.0f, 0.0f, &angle), 0);
    EXPECT_EQ(angle, 5.0f);
}

TEST(RotatifMapping, DragStepsFollowTheLargerMotionAndTheInverseBit) {
    const struct {
        int32_t rotMode;
        int dx, dy;
        int steps;
    } cases[] = {
        {0, 0, -3, 3},  // up raises
        {0, 0, 4, -4},
        {1, 0, -3, -3}, // inverse: down raises
        {1, 0, 4, 4},
        {0, 5, 2, 5},   // horizontal wins: right raises
        {1, -5, 2, -5},
        {0, 3, -3, 3},  // a tie counts as horizontal
        {4, 0, -3, 3},  // only bit 0 makes the inverse mode
        {5, 0, -3, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RotatifDragSteps(c.rotMode, c.dx, c.dy), c.steps) << c.rotMode << " " << c.dx << "," << c.dy;
}

TEST(RotatifMapping, WheelNotchesAreFiveStepsAndSmallDeltasAddUp) {
    const struct {
        int32_t rotMode;
        int delta;
        int steps;
    } notches[] = {{0, 120, 5}, {0, -120, -5}, {1, 120, -5}, {1, -120, 5}, {3, 120, -5}, {2, 240, 10}, {0, 360, 15}};
    for (const auto& c : notches) {
        int32_t remainder = 0;
        EXPECT_EQ(RotatifWheelSteps(c.rotMode, c.delta, &remainder), c.steps) << c.rotMode << " " << c.delta;
        EXPECT_EQ(remainder, 0);
    }
    // A touchpad sends 30 at a time: four of them make one notch's 5 steps.
    int32_t remainder = 0;
    int total = 0;
    const int expected[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        int steps = RotatifWheelSteps(0, 30, &remainder);
        EXPECT_EQ(steps, expected[i]) << i;
        total += steps;
    }
    EXPECT_EQ(total, 5);
    EXPECT_EQ(remainder, 0);
    // Deltas of 8 add up to a step every third turn; turning back takes it back.
    remainder = 0;
    EXPECT_EQ(RotatifWheelSteps(1, -8, &remainder), 0);
    EXPECT_EQ(RotatifWheelSteps(1, -8, &remainder), 0);
    EXPECT_EQ(RotatifWheelSteps(1, -8, &remainder), 1);
    EXPECT_EQ(RotatifWheelSteps(1, 8, &remainder), 0);
    EXPECT_EQ(RotatifWheelSteps(1, 16, &remainder), -1);
    // A notch after a touchpad's leftover is still exactly 5 steps, either way.
    remainder = 0;
    EXPECT_EQ(RotatifWheelSteps(0, 60, &remainder), 2);
    EXPECT_EQ(RotatifWheelSteps(0, -120, &remainder), -5);
    EXPECT_EQ(RotatifWheelSteps(0, 120, &remainder), 5);
    EXPECT_EQ(RotatifWheelSteps(0, 12, &remainder), 1);  // 60 + 60 left over: one more step
    EXPECT_EQ(remainder, 0);
    // Without a remainder the call truncates as a single turn.
    EXPECT_EQ(RotatifWheelSteps(0, 30, nullptr), 1);
    EXPECT_EQ(RotatifWheelSteps(0, 20, nullptr), 0);
}

}  // namespace
