// The rotary knob's value model without its window: the mapping of a value
// onto the arc of the dial (linear, or logarithmic for ranges of ratios), the
// angle under the mouse in the angular mode with its dead zone below the
// dial, stepping, and the step counts of a drag and of the wheel. Any thread.
#pragma once
#include <cstdint>

enum : uint32_t {
    ROTATIF_LOGARITHMIC = 0x10000000u,  // style bit: logarithmic mapping, step is a ratio
};

// Bits of the "Rot_Mode" setting.
enum : int32_t {
    ROT_MODE_INVERSE = 1,  // "Inverse Mousemove Mode": moving down raises the value
    ROT_MODE_ANGULAR = 2,  // "Angular Mousemove Mode": the pointer follows the mouse
};

// One notch of a mouse wheel.
enum { ROTATIF_WHEEL_NOTCH = 120, ROTATIF_STEPS_PER_NOTCH = 5 };

// Angles are radians, counter-clockwise from the positive x axis, in [0, 2 pi).
struct RotatifMapping {
    float minimum, maximum;
    float start, end;       // the angles of the minimum and of the maximum
    float sweep;            // length of the arc, clockwise from start to end
    float deadZoneMiddle;   // sweep + half the gap below the dial
    int32_t logarithmic;
    float k, inverseK;      // linear: radians per unit and back; logarithmic: ratio per radian
};

// Computes the mapping of [minimum, maximum] onto the arc from startDegrees
// clockwise to endDegrees. 0 (mapping untouched) when the range is empty or
// not finite, or logarithmic with a minimum not above 0: such a knob would
// divide by zero.
int RotatifMappingInit(RotatifMapping* mapping, int startDegrees, int endDegrees, float minimum, float maximum,
                       int logarithmic);

// The angle of a value, and the value of an angle on the arc (an angle in the
// gap below the dial gives a value beyond the range; callers limit it). The
// start and end angles give exactly the minimum and the maximum.
float RotatifAngleOf(const RotatifMapping* mapping, float value);
float RotatifValueOf(const RotatifMapping* mapping, float angle);

// The value limited to [minimum, maximum]; not a number gives the minimum.
float RotatifLimit(const RotatifMapping* mapping, float value);

// value moved by n steps (linear: n x step added; logarithmic: multiplied by
// step^n), limited to the range.
float RotatifStepped(const RotatifMapping* mapping, float value, float step, int n);

// Angular mode: the angle that a mouse at (dx, dy) from the pivot (dy upwards)
// points at, pinned to the end or the start in the gap below the dial,
// whichever is nearer. 0 when the mouse is on the pivot.
int RotatifPointedAngle(const RotatifMapping* mapping, float dx, float dy, float* angle);

// Steps of a drag move by (dx, dy) pixels in the relative modes: the larger
// vertical or horizontal motion counts, right raising the value, and up
// raising it unless the inverse bit of rotMode is set.
int RotatifDragSteps(int32_t rotMode, int dx, int dy);

// Steps of a wheel turn by delta (120 a notch, upwards positive): 5 a notch,
// upwards raising the value unless the inverse bit of rotMode is set. What a
// small delta leaves over stays in *remainder (in 1/120 steps) and adds up
// with the next turns, so precision touchpads step too; a whole notch is
// always exactly its 5 steps and leaves the remainder as it was.
int RotatifWheelSteps(int32_t rotMode, int delta, int32_t* remainder);

// The knob's value model, as the adjust-value dialog reads it.
struct RotatifModel {
    float minimum, maximum, defaultValue, step;  // logarithmic: step is a ratio
    int32_t decimals;                            // of the "Current value" text
    uint32_t modelStyle;                         // the knob's style
    float value;
    RotatifMapping mapping;
};
