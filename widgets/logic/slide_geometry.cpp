/*
 * Converts between a slider's value and its thumb position through one linear mapping, and turns
 * keys and wheel movement into step counts. SlideGeometryInit works out the two end positions and
 * the factors that the other functions read. Step counts are meant for SlideStepped, which applies
 * the step size and the limits. The minimum may be larger than the maximum, so limits are compared
 * through Lower and Higher.
 */
#include "widgets/logic/slide_geometry.h"
#include <climits>

namespace {

float Lower(const SlideGeometry* g) { return g->minimum < g->maximum ? g->minimum : g->maximum; }
float Higher(const SlideGeometry* g) { return g->minimum < g->maximum ? g->maximum : g->minimum; }

}  // namespace

void SlideGeometryInit(SlideGeometry* geometry, int horizontal, int width, int height, int thumbWidth,
                       int thumbHeight, int marginAtMinimum, int marginAtMaximum, float minimum, float maximum) {
    geometry->horizontal = horizontal ? 1 : 0;
    geometry->minimum = minimum;
    geometry->maximum = maximum;
    if (geometry->horizontal) {
        geometry->positionAtMinimum = static_cast<float>(marginAtMinimum);
        geometry->positionAtMaximum = static_cast<float>(width - marginAtMaximum - thumbWidth);
    } else {
        // Vertically the minimum sits at the bottom, so with a rising range the factor k is
        // negative.
        geometry->positionAtMinimum = static_cast<float>(height - marginAtMinimum - thumbHeight);
        geometry->positionAtMaximum = static_cast<float>(marginAtMaximum);
    }
    float range = maximum - minimum;
    float travel = geometry->positionAtMaximum - geometry->positionAtMinimum;
    // For 0..100 with ends at 10 and 170, k is 1.6 pixels per unit. An empty or NaN range gives 0,
    // which places values at the minimum's end and avoids a division by zero.
    geometry->k = range != 0.0f && range == range ? travel / range : 0.0f;
    geometry->inverseK = geometry->k != 0.0f ? 1.0f / geometry->k : 0.0f;
}

float SlideLimit(const SlideGeometry* geometry, float value) {
    float lower = Lower(geometry), higher = Higher(geometry);
    if (!(value >= lower)) return lower;  // NaN too
    if (value > higher) return higher;
    return value;
}

int SlideWithinLimits(const SlideGeometry* geometry, float value) {
    return value >= Lower(geometry) && value <= Higher(geometry);
}

float SlidePositionOf(const SlideGeometry* geometry, float value) {
    return (value - geometry->minimum) * geometry->k + geometry->positionAtMinimum;
}

float SlideValueAt(const SlideGeometry* geometry, float position) {
    return SlideLimit(geometry, (position - geometry->positionAtMinimum) * geometry->inverseK + geometry->minimum);
}

int SlideThumbPixel(float position) {
    if (!(position == position)) return 0;
    // Casting a float outside the int range is undefined, so it is limited first; half the range
    // leaves room for adding a thumb size afterwards.
    if (position >= static_cast<float>(INT_MAX / 2)) return INT_MAX / 2;
    if (position <= static_cast<float>(INT_MIN / 2)) return INT_MIN / 2;
    return static_cast<int>(position);
}

float SlideStepped(const SlideGeometry* geometry, float value, int steps, float step) {
    return SlideLimit(geometry, value + static_cast<float>(steps) * step);
}

int SlideArrowSteps(const SlideGeometry* geometry, SlideArrow arrow) {
    int rising = geometry->minimum < geometry->maximum;
    // The maximum lies at the right, so in a reversed range moving right has to lower the value
    // and the signs flip.
    if (geometry->horizontal) {
        switch (arrow) {
            case kSlideLeft: return rising ? -1 : 1;
            case kSlideRight: return rising ? 1 : -1;
            case kSlideUp: return rising ? 10 : -10;
            case kSlideDown: return rising ? -10 : 10;
        }
    } else {
        switch (arrow) {
            case kSlideLeft: return rising ? 1 : -1;
            case kSlideRight: return rising ? -1 : 1;
            case kSlideUp: return 10;
            case kSlideDown: return -10;
        }
    }
    return 0;
}

int SlideWheelSteps(const SlideGeometry* geometry, int wheelDelta) {
    // A notch of 120 gives 5 steps, a delta of 30 gives 1, and deltas below 24 either way give
    // none, as no remainder is kept.
    int notches = (-5 * wheelDelta) / 120;  // C++ division truncates toward zero
    return geometry->horizontal ? notches : -notches;
}
