#include "widgets/logic/rotatif_mapping.h"
#include <cmath>
#include <cstdlib>

namespace {

// The dial's constants as single-precision numbers, as the knob keeps them.
const float kRadiansPerDegree = 0.017453292f;
const float kFullTurn = 6.2831855f;

}  // namespace

int RotatifMappingInit(RotatifMapping* mapping, int startDegrees, int endDegrees, float minimum, float maximum,
                       int logarithmic) {
    if (!mapping || !std::isfinite(minimum) || !std::isfinite(maximum) || minimum == maximum) return 0;
    if (logarithmic && (minimum <= 0.0f || maximum <= 0.0f)) return 0;
    RotatifMapping m = {};
    m.minimum = minimum;
    m.maximum = maximum;
    m.start = static_cast<float>(startDegrees) * kRadiansPerDegree;
    m.end = static_cast<float>(endDegrees) * kRadiansPerDegree;
    m.sweep = m.start - m.end;
    if (m.start <= m.end) m.sweep += kFullTurn;
    if (!(m.sweep > 0.0f)) return 0;  // start and end a whole turn apart
    m.deadZoneMiddle = m.sweep + (kFullTurn - m.sweep) / 2.0f;
    m.logarithmic = logarithmic ? 1 : 0;
    if (m.logarithmic) {
        // The ratio in double: a range of many decades overflows it in float.
        m.k = static_cast<float>(std::pow(static_cast<double>(maximum) / minimum, 1.0 / m.sweep));
        if (!std::isfinite(m.k) || m.k == 1.0f) return 0;  // a ratio too close to 1 to map
        m.inverseK = 0.0f;
    } else {
        m.k = m.sweep / (maximum - minimum);
        m.inverseK = (maximum - minimum) / m.sweep;
        if (!std::isfinite(m.k) || !std::isfinite(m.inverseK) || m.k == 0.0f) return 0;
    }
    *mapping = m;
    return 1;
}

float RotatifAngleOf(const RotatifMapping* mapping, float value) {
    float angle;
    if (mapping->logarithmic)
        angle = mapping->start -
                static_cast<float>(std::log(static_cast<double>(value) / mapping->minimum) / std::log(mapping->k));
    else
        angle = mapping->start - (value - mapping->minimum) * mapping->k;
    if (angle < 0.0f) angle += kFullTurn;
    return angle;
}

float RotatifValueOf(const RotatifMapping* mapping, float angle) {
    // The ends of the arc are the limits themselves, not a rounding near them.
    if (angle == mapping->start) return mapping->minimum;
    if (angle == mapping->end) return mapping->maximum;
    float d = angle <= mapping->start ? mapping->start - angle : (kFullTurn - angle) + mapping->start;
    if (mapping->logarithmic) return static_cast<float>(mapping->minimum * std::pow(static_cast<double>(mapping->k), d));
    return d * mapping->inverseK + mapping->minimum;
}

float RotatifLimit(const RotatifMapping* mapping, float value) {
    float low = mapping->minimum < mapping->maximum ? mapping->minimum : mapping->maximum;
    float high = mapping->minimum < mapping->maximum ? mapping->maximum : mapping->minimum;
    if (std::isnan(value)) return mapping->minimum;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float RotatifStepped(const RotatifMapping* mapping, float value, float step, int n) {
    float v;
    if (mapping->logarithmic)
        v = std::pow(step, static_cast<float>(n)) * value;
    else
        v = static_cast<float>(n) * step + value;
    return RotatifLimit(mapping, v);
}

int RotatifPointedAngle(const RotatifMapping* mapping, float dx, float dy, float* angle) {
    float r = std::sqrt(dx * dx + dy * dy);
    if (!(r > 1e-20f)) return 0;
    float a = std::acos(dx / r);
    if (dy <= 0.0f) a = kFullTurn - a;
    float c = mapping->start - a;
    if (a >= mapping->start) c += kFullTurn;
    if (c > mapping->sweep) a = c <= mapping->deadZoneMiddle ? mapping->end : mapping->start;
    *angle = a;
    return 1;
}

int RotatifDragSteps(int32_t rotMode, int dx, int dy) {
    if (std::abs(dy) > std::abs(dx)) return (rotMode & ROT_MODE_INVERSE) ? dy : -dy;
    return dx;
}

int RotatifWheelSteps(int32_t rotMode, int delta, int32_t* remainder) {
    // In 1/120 steps: -5 x delta per notch of 120, turned round without the inverse bit.
    int64_t units = -static_cast<int64_t>(ROTATIF_STEPS_PER_NOTCH) * delta;
    if (!(rotMode & ROT_MODE_INVERSE)) units = -units;
    // The turn itself, truncated toward zero: a notch is always its 5 steps,
    // whatever an earlier small delta left over.
    int64_t steps = units / ROTATIF_WHEEL_NOTCH;
    if (!remainder) return static_cast<int>(steps);
    // Only what the truncation dropped adds up with the earlier turns.
    int64_t left = units - steps * ROTATIF_WHEEL_NOTCH + *remainder;
    int64_t extra = left / ROTATIF_WHEEL_NOTCH;
    *remainder = static_cast<int32_t>(left - extra * ROTATIF_WHEEL_NOTCH);
    return static_cast<int>(steps + extra);
}
