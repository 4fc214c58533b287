// The Slide's mapping between values and thumb coordinates, its steps, keys
// and wheel, in both orientations and with the limits either way round.
#include <gtest/gtest.h>
#include <cmath>
#include "widgets/logic/slide_geometry.h"

namespace {

// The preset list's scroll bar: vertical, track 17 x 220, thumb 15 x 20,
// margins 4 (minimum end) and 1, minimum 256, maximum 1.
SlideGeometry ListScrollBar() {
    SlideGeometry g;
    SlideGeometryInit(&g, 0, 17, 220, 15, 20, 4, 1, 256.0f, 1.0f);
    return g;
}

TEST(SlideGeometry, EndsOfTheTrackInBothOrientations) {
    struct Case {
        int horizontal;
        float minimum, maximum;
        float atMinimum, atMaximum;
    };
    const Case cases[] = {
        {1, 0.0f, 10.0f, 4.0f, 128.0f - 1 - 20},  // horizontal: the minimum at the left
        {1, 10.0f, 0.0f, 4.0f, 128.0f - 1 - 20},  // reversed limits keep the ends
        {0, 0.0f, 10.0f, 220.0f - 4 - 20, 1.0f},  // vertical: the minimum at the bottom
        {0, 256.0f, 1.0f, 220.0f - 4 - 20, 1.0f},
    };
    for (const Case& c : cases) {
        SlideGeometry g;
        SlideGeometryInit(&g, c.horizontal, c.horizontal ? 128 : 17, c.horizontal ? 17 : 220, 20, 20, 4, 1, c.minimum,
                          c.maximum);
        EXPECT_FLOAT_EQ(g.positionAtMinimum, c.atMinimum);
        EXPECT_FLOAT_EQ(g.positionAtMaximum, c.atMaximum);
        EXPECT_FLOAT_EQ(SlidePositionOf(&g, c.minimum), c.atMinimum);
        EXPECT_FLOAT_EQ(SlidePositionOf(&g, c.maximum), c.atMaximum);
        EXPECT_FLOAT_EQ(SlideValueAt(&g, c.atMinimum), c.minimum);
        EXPECT_FLOAT_EQ(SlideValueAt(&g, c.atMaximum), c.maximum);
        // Beyond either end the value stays at the limit there.
        float beyondMinimum = c.atMinimum + (c.atMinimum < c.atMaximum ? -50.0f : 50.0f);
        float beyondMaximum = c.atMaximum + (c.atMinimum < c.atMaximum ? 50.0f : -50.0f);
        EXPECT_FLOAT_EQ(SlideValueAt(&g, beyondMinimum), c.minimum);
        EXPECT_FLOAT_EQ(SlideValueAt(&g, beyondMaximum), c.maximum);
    }
}

TEST(SlideGeometry, ListScrollBarHasItemOneAtTheTop) {
    SlideGeometry g = ListScrollBar();
    EXPECT_EQ(SlideThumbPixel(SlidePositionOf(&g, 1.0f)), 1);
    EXPECT_EQ(SlideThumbPixel(SlidePositionOf(&g, 256.0f)), 196);
    EXPECT_LT(SlidePositionOf(&g, 100.0f), SlidePositionOf(&g, 200.0f));
    // Round trip through the pixel grid: one pixel is less than two items.
    for (float value : {1.0f, 77.0f, 128.0f, 255.0f}) {
        float back = SlideValueAt(&g, SlidePositionOf(&g, value));
        EXPECT_NEAR(back, value, 1e-3f);
    }
    // Up adds ten steps of -1: toward item 1; the wheel moves five per notch.
    EXPECT_EQ(SlideArrowSteps(&g, kSlideUp), 10);
    EXPECT_FLOAT_EQ(SlideStepped(&g, 50.0f, SlideArrowSteps(&g, kSlideUp), -1.0f), 40.0f);
    EXPECT_FLOAT_EQ(SlideStepped(&g, 50.0f, SlideArrowSteps(&g, kSlideDown), -1.0f), 60.0f);
    EXPECT_FLOAT_EQ(SlideStepped(&g, 50.0f, SlideWheelSteps(&g, 120), -1.0f), 45.0f);   // notch away from the user
    EXPECT_FLOAT_EQ(SlideStepped(&g, 50.0f, SlideWheelSteps(&g, -120), -1.0f), 55.0f);
    EXPECT_FLOAT_EQ(SlideStepped(&g, 3.0f, 10, -1.0f), 1.0f);     // kept within the limits
    EXPECT_FLOAT_EQ(SlideStepped(&g, 250.0f, -10, -1.0f), 256.0f);
}

TEST(SlideGeometry, ArrowKeysByOrientationAndOrder) {
    struct Case {
        int horizontal;
        float minimum, maximum;
        int left, right, up, down;
    };
    const Case cases[] = {
        {1, 0.0f, 1.0f, -1, 1, 10, -10},
        {1, 1.0f, 0.0f, 1, -1, -10, 10},
        {0, 0.0f, 1.0f, 1, -1, 10, -10},
        {0, 1.0f, 0.0f, -1, 1, 10, -10},
        {0, 1.0f, 1.0f, -1, 1, 10, -10},  // equal limits count as "minimum >= maximum"
    };
    for (const Case& c : cases) {
        SlideGeometry g;
        SlideGeometryInit(&g, c.horizontal, 100, 100, 10, 10, 0, 0, c.minimum, c.maximum);
        EXPECT_EQ(SlideArrowSteps(&g, kSlideLeft), c.left);
        EXPECT_EQ(SlideArrowSteps(&g, kSlideRight), c.right);
        EXPECT_EQ(SlideArrowSteps(&g, kSlideUp), c.up);
        EXPECT_EQ(SlideArrowSteps(&g, kSlideDown), c.down);
    }
}

TEST(SlideGeometry, WheelTruncatesTowardZero) {
    SlideGeometry horizontal, vertical;
    SlideGeometryInit(&horizontal, 1, 100, 10, 10, 10, 0, 0, 0.0f, 1.0f);
    SlideGeometryInit(&vertical, 0, 10, 100, 10, 10, 0, 0, 0.0f, 1.0f);
    const int deltas[][2] = {{120, -5}, {-120, 5}, {23, 0}, {24, -1}, {-47, 1}, {240, -10}};
    for (const auto& d : deltas) {
        EXPECT_EQ(SlideWheelSteps(&horizontal, d[0]), d[1]) << d[0];
        EXPECT_EQ(SlideWheelSteps(&vertical, d[0]), -d[1]) << d[0];
    }
}

TEST(SlideGeometry, DegenerateInputStaysDefined) {
    SlideGeometry g;
    SlideGeometryInit(&g, 1, 100, 10, 10, 10, 0, 0, 5.0f, 5.0f);  // equal limits
    EXPECT_FLOAT_EQ(g.k, 0.0f);
    EXPECT_FLOAT_EQ(g.inverseK, 0.0f);
    EXPECT_FLOAT_EQ(SlideValueAt(&g, 50.0f), 5.0f);
    SlideGeometryInit(&g, 1, 10, 10, 10, 10, 0, 0, 0.0f, 1.0f);  // no travel
    EXPECT_FLOAT_EQ(SlideValueAt(&g, 3.0f), 0.0f);
    SlideGeometryInit(&g, 0, 17, 220, 15, 20, 4, 1, 256.0f, 1.0f);
    EXPECT_FLOAT_EQ(SlideLimit(&g, std::nanf("")), 1.0f);
    EXPECT_EQ(SlideThumbPixel(std::nanf("")), 0);
    EXPECT_GT(SlideThumbPixel(1e30f), 0);
    EXPECT_LT(SlideThumbPixel(-1e30f), 0);
    EXPECT_TRUE(SlideWithinLimits(&g, 1.0f));
    EXPECT_TRUE(SlideWithinLimits(&g, 256.0f));
    EXPECT_FALSE(SlideWithinLimits(&g, 0.5f));
    EXPECT_FALSE(SlideWithinLimits(&g, std::nanf("")));
}

}  // namespace
