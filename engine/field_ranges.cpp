// The producible range of every field (see field_ranges.h for where each
// number comes from; tests/logic/field_ranges_test.cpp checks them all).
#include "engine/field_ranges.h"
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

const float kFloatMax = std::numeric_limits<float>::max();

// The panels' controls.
const FieldRange kDelayKnob = {0.0f, 1.0f};               // ACI delay knobs, PGi pre-delay knobs: seconds
const FieldRange kCoefficientKnob = {-0.99f, 0.99f};      // ACI feedback and Freq. Resp. knobs
const FieldRange kLevelKnob = {-1.9952623f, 1.9952623f};  // PGi level knobs (+6 dB) with their polarity
const FieldRange kColorPadDelay = {1.0f, 1000.0f};        // CPi modes 1 (1.0) to 6 (1000.0): samples
const FieldRange kColorPadCoef = {-0.98f, 0.98f};         // CPi modes 6, 3 and 4 at their edges

// The fields no panel shows: the factory presets' span, widened as the
// header says (the factory span in the comment where it was widened).
const FieldRange kLateRefDelay = kDelayKnob;        // REF 4 to 10, factory 0.02552 to 0.26772 s
const FieldRange kLateRefFeedback = {0.0f, 0.95f};  // factory 0.505 to 0.95
const FieldRange kLateRefFreqResp = {0.0f, 0.87f};
const FieldRange kDiffuseDelay = kDelayKnob;        // factory 0.005 to 0.06684 s
const FieldRange kDiffuseGain = {0.0f, 0.8f};
const FieldRange kDiffuseDamp = {-0.2f, 2.5f};
const FieldRange kWetTrim = {0.0f, 0.055f};         // factory 0.02 to 0.055
const FieldRange kColorDirect = {-1.0f, 0.0f};
const FieldRange kEarlyDirect = {-6.0f, 0.0f};      // factory -6 to -0.5

const FieldRange kAnything = {-kFloatMax, kFloatMax};

// REF 1 to 3 are on the ACI panel, REF 4 to 10 only in presets.
bool OnPanel(int comb) { return comb < 3; }

}  // namespace

FieldRange ProducibleRange(int index) {
    if (index == kParamPreDelay || index == kParamDecayDelay) return kDelayKnob;
    if (index == kParamColorDelay) return kColorPadDelay;
    if (index == kParamColorCoef) return kColorPadCoef;
    if (index == kParamDecayFeedback || index == kParamDecayFreqResp) return kCoefficientKnob;
    if (index >= kParamRefDelay && index < kParamRefFeedback)
        return OnPanel(index - kParamRefDelay) ? kDelayKnob : kLateRefDelay;
    if (index >= kParamRefFeedback && index < kParamRefFreqResp)
        return OnPanel(index - kParamRefFeedback) ? kCoefficientKnob : kLateRefFeedback;
    if (index >= kParamRefFreqResp && index < kParamDecayDelay)
        return OnPanel(index - kParamRefFreqResp) ? kCoefficientKnob : kLateRefFreqResp;
    if (index >= kParamDiffuseDelay && index < kParamDiffuseGain) return kDiffuseDelay;
    if (index >= kParamDiffuseGain && index < kParamDiffuseDamp) return kDiffuseGain;
    if (index >= kParamDiffuseDamp && index < kParamDryLevel) return kDiffuseDamp;
    if (index == kParamDryLevel || index == kParamWetLevel) return kLevelKnob;
    if (index == kParamWetTrim) return kWetTrim;
    if (index == kParamColorDirect) return kColorDirect;
    if (index == kParamEarlyDirect) return kEarlyDirect;
    return kAnything;  // the spare fields, and no field at all
}

namespace {

// A finite float's place in the order of the numbers, read from its bits: the
// comparison then gives the same answer in every floating-point mode (with
// denormals-are-zero a float compare takes -1e-40 for 0, inside [0, 0.8]).
int32_t OrderOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int32_t magnitude = static_cast<int32_t>(bits & 0x7FFFFFFFu);
    return (bits & 0x80000000u) ? -magnitude : magnitude;
}

}  // namespace

float HeldToRange(float x, FieldRange range) {
    if (x != x) return x;
    const int32_t order = OrderOf(x);
    if (order < OrderOf(range.low)) return range.low;
    if (order > OrderOf(range.high)) return range.high;
    return x;
}
