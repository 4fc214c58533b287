// The Slide's window-free rules: where the thumb lies for a value and which
// value a thumb coordinate stands for, in both orientations and with the two
// limits in either order; stepping; the arrow keys and the wheel. Any thread.
#pragma once

struct SlideGeometry {
    int horizontal;             // 1: the minimum at the left; 0: the minimum at the bottom
    float minimum, maximum;     // in either order
    float positionAtMinimum;    // thumb coordinate along the track at each limit
    float positionAtMaximum;
    float k;                    // (positionAtMaximum - positionAtMinimum) / (maximum - minimum)
    float inverseK;             // 1 / k; 0 when k is 0
};

// Horizontal: positionAtMinimum = marginAtMinimum, positionAtMaximum =
// width - marginAtMaximum - thumbWidth. Vertical: positionAtMinimum =
// height - marginAtMinimum - thumbHeight, positionAtMaximum = marginAtMaximum.
// Equal limits (or a track no longer than the thumb) give k = 0: the thumb
// stays at the minimum's place and every coordinate means the minimum.
void SlideGeometryInit(SlideGeometry* geometry, int horizontal, int width, int height, int thumbWidth,
                       int thumbHeight, int marginAtMinimum, int marginAtMaximum, float minimum, float maximum);

// value limited to the range between the lower and the higher limit (NaN
// gives the lower limit).
float SlideLimit(const SlideGeometry* geometry, float value);
// 1 when value lies between the two limits (in either order).
int SlideWithinLimits(const SlideGeometry* geometry, float value);

// (value - minimum) x k + positionAtMinimum.
float SlidePositionOf(const SlideGeometry* geometry, float value);
// (position - positionAtMinimum) x inverseK + minimum, then limited.
float SlideValueAt(const SlideGeometry* geometry, float position);
// The thumb's pixel along the track: the position truncated, kept within
// the int range (NaN gives 0).
int SlideThumbPixel(float position);

// value + steps x step, limited.
float SlideStepped(const SlideGeometry* geometry, float value, int steps, float step);

enum SlideArrow { kSlideLeft, kSlideRight, kSlideUp, kSlideDown };
// The steps of an arrow key. On a vertical slide Up adds ten steps and Down
// takes ten away whatever the order of the limits; Left and Right add and
// take one, turned round when the minimum is not the smaller limit.
int SlideArrowSteps(const SlideGeometry* geometry, SlideArrow arrow);
// The steps of a wheel turn: n = (-5 x delta) / 120 truncated toward zero;
// n on a horizontal slide, -n on a vertical one.
int SlideWheelSteps(const SlideGeometry* geometry, int wheelDelta);
