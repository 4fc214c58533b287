// The colour pads' modes, both ways, and the rules of the panel's buttons.
//
// Pad to values works in extended precision (long double: the x87 80-bit
// format on every target we build) from float32 constants, and rounds to
// float32 once, when the pair is stored. Two of the constants are not the
// decimal they look like: 0.5000001 is the float32 0x3F000002 (0.50000012)
// and 0.0048 is the float32 0x3B9D494F (0.0047999988), so that modes 3 and 4
// reach exactly 0.98 in float32 at the far edge.
//
// Values to pad uses the reciprocal factors of the modes, again in extended
// precision, and truncates toward zero. The two ways are not exact inverses:
// some crosshairs come back one pixel off after a refresh, and a pair made in
// mode 6 may be shown in another mode that covers it.
#include "editor/logic/cpi_pads.h"
#include <cstring>
#include "editor/logic/keep_flags.h"

namespace {

typedef long double Extended;

float Float32Bits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 0.5000001 and 0.0047999988 as the pads use them (see above).
const float kHalfAndABit = Float32Bits(0x3F000002u);
const float kSteepStep = Float32Bits(0x3B9D494Fu);

int ClampToPad(int value) {
    if (value < kCpiPadFirst) return kCpiPadFirst;
    if (value > kCpiPadLast) return kCpiPadLast;
    return value;
}

int ValidMode(int mode) { return mode >= 1 && mode <= kCpiModeCount; }

// trunc(value) toward zero, limited to +-kCpiCrosshairLimit before the
// conversion (a float-to-int conversion of a huge or NaN value is undefined).
int32_t LimitedTrunc(Extended value) {
    if (!(value == value)) return kCpiCrosshairLimit;  // NaN: off the pad
    if (value >= kCpiCrosshairLimit) return kCpiCrosshairLimit;
    if (value <= -kCpiCrosshairLimit) return -kCpiCrosshairLimit;
    return static_cast<int32_t>(value);
}

int32_t LimitedPlace(int32_t base, int sign, Extended offset) {
    int32_t place = base + sign * LimitedTrunc(offset);
    if (place > kCpiCrosshairLimit) return kCpiCrosshairLimit;
    if (place < -kCpiCrosshairLimit) return -kCpiCrosshairLimit;
    return place;
}

int Other(int side) { return side == 0 ? 1 : 0; }

void ClearEffects(CpiEffects* effects) { std::memset(effects, 0, sizeof *effects); }

}  // namespace

void InitCpiPads(CpiPads* pads) {
    pads->link = 1;
    for (CpiPadView& pad : pads->pad) {
        pad.shownDelay = 1.0f;
        pad.shownCoef = 0.0f;
        pad.mode = 1;
        pad.x = 51;
        pad.y = 51;
    }
}

ColorPair CpiPairAt(int mode, int x, int y) {
    const Extended f = x - kCpiPadFirst;  // 0 at the left edge, 100 at the right
    const Extended l = kCpiPadLast - y;   // 0 at the bottom, 100 at the top
    Extended delay, coef;
    switch (mode) {
        case 1:  // delay 1 (y is ignored), coefficient 0.97 to -0.97
            delay = 1.0f;
            coef = 0.97f - 0.0194f * f;
            break;
        case 2:  // delay 2 to 16, coefficient 0.5 to -0.5
            delay = 2.0f + 0.14f * l;
            coef = 0.5f - 0.01f * f;
            break;
        case 3:  // delay 2 to 102, coefficient 0.5 to 0.98
            delay = 2.0f + l;
            coef = kHalfAndABit + kSteepStep * f;
            break;
        case 4:  // delay 2 to 102, coefficient -0.5 to -0.98
            delay = 2.0f + l;
            coef = -(kHalfAndABit + kSteepStep * f);
            break;
        case 5:  // delay 103 to 503, coefficient 0.5 to -0.5
            delay = 103.0f + 4.0f * l;
            coef = 0.5f - 0.01f * f;
            break;
        default:  // 6: delay 1 to 1000, coefficient 0.98 to -0.98
            delay = 1.0f + 9.99f * l;
            coef = 0.98f - 0.0196f * f;
            break;
    }
    return {static_cast<float>(delay), static_cast<float>(coef)};
}

int CpiModeOf(ColorPair pair) {
    const float d = pair.delay, g = pair.coef;
    const int middle = g >= -0.5f && g <= 0.5f;
    int mode = 6;
    if (d < 2.0f)
        mode = 1;
    else if (d <= 16.0f && middle)
        mode = 2;
    else if (d <= 102.0f && g > 0.5f)
        mode = 3;
    else if (d <= 102.0f && g < -0.5f)
        mode = 4;
    else if (d > 102.0f && d <= 503.0f && middle)
        mode = 5;
    return mode;
}

void CpiPlaceOf(int mode, ColorPair pair, int keptY, int32_t* x, int32_t* y) {
    const Extended d = pair.delay, g = pair.coef;
    // Modes 3 and 4 both take 0.5000001 here as the double, not as the
    // float32 of the pad side: of the 101 x 101 crosshairs of either mode,
    // 3737 then come back one column off after a refresh, against 7070 with
    // the float32 (0x3F000002 lies above 0.5000001 and pulls every column
    // left that sits just on its boundary).
    const Extended halfAndABit = 0.5000001;
    switch (mode) {
        case 1:
            *x = LimitedPlace(2, 1, (0.97f - g) * 51.54639175);
            *y = keptY;
            break;
        case 2:
            *y = LimitedPlace(102, -1, (d - 2.0f) * 7.142857143);
            *x = LimitedPlace(2, 1, (0.5f - g) * 100.0f);
            break;
        case 3:
            *y = LimitedPlace(102, -1, d - 2.0f);
            *x = LimitedPlace(2, 1, (g - halfAndABit) * 208.3333740234375);
            break;
        case 4:
            *y = LimitedPlace(102, -1, d - 2.0f);
            *x = LimitedPlace(2, 1, (-g - halfAndABit) * 208.3333740234375);
            break;
        case 5:
            *y = LimitedPlace(102, -1, (d - 103.0f) * 0.25f);
            *x = LimitedPlace(2, 1, (0.5f - g) * 100.0f);
            break;
        default:
            *y = LimitedPlace(102, -1, (d - 1.0f) * 0.1001001f);
            *x = LimitedPlace(2, 1, (0.98f - g) * 51.020408630371094);
            break;
    }
}

void CpiShowPair(CpiPads* pads, int side, ColorPair pair, CpiEffects* effects) {
    CpiPadView* pad = &pads->pad[side];
    const int mode = CpiModeOf(pair);
    int32_t x, y;
    CpiPlaceOf(mode, pair, pad->y, &x, &y);
    pad->shownDelay = pair.delay;
    pad->shownCoef = pair.coef;
    if (mode == pad->mode && x == pad->x && y == pad->y) return;
    if (mode != pad->mode) {
        pad->mode = static_cast<int16_t>(mode);
        effects->modeButtons[side] = 1;
    }
    pad->x = x;
    pad->y = y;
    effects->redraw[side] = 1;
}

void CpiMovePad(CpiPads* pads, int side, int x, int y, CpiEffects* effects) {
    ClearEffects(effects);
    CpiPadView* pad = &pads->pad[side];
    x = ClampToPad(x);
    y = ClampToPad(y);
    // In mode 1 the delay does not depend on y: a vertical move alone is none.
    if (x != pad->x || (y != pad->y && pad->mode > 1)) {
        pad->x = x;
        pad->y = y;
        effects->redraw[side] = 1;
    }
    const ColorPair pair = CpiPairAt(pad->mode, x, y);
    effects->pair = pair;
    if (pair.coef != pad->shownCoef || pair.delay != pad->shownDelay) {
        pad->shownDelay = pair.delay;
        pad->shownCoef = pair.coef;
        effects->writes = pads->link == 1 ? 3 : 1 << side;
    }
    if (pads->link == 1) CpiShowPair(pads, Other(side), pair, effects);
}

void CpiSelectMode(CpiPads* pads, int side, int mode, CpiEffects* effects) {
    ClearEffects(effects);
    if (!ValidMode(mode)) return;
    CpiPadView* pad = &pads->pad[side];
    pad->mode = static_cast<int16_t>(mode);
    const int32_t x = pad->x, y = pad->y;
    pad->x = -1;  // counts as moved: the pair is recomputed in the new mode
    pad->y = -1;
    CpiMovePad(pads, side, x, y, effects);
    effects->modeButtons[side] = 1;
}

void CpiResetPad(CpiPads* pads, int side, CpiEffects* effects) {
    pads->pad[side].mode = 1;
    CpiMovePad(pads, side, kCpiResetPlace, kCpiResetPlace, effects);
    effects->modeButtons[side] = 1;
    effects->redraw[side] = 1;
}

int CpiKeepCommand(int32_t* keepMask, int id) {
    static const int kColourFlags[] = {kKeepLeftColorDelay, kKeepLeftColorCoef, kKeepRightColorDelay,
                                       kKeepRightColorCoef};
    switch (id) {
        case 100:
        case 101:
            SetKeepFlags(keepMask, kColourFlags, 4, id == 100 ? 1 : 0);
            return 1;
        case 200:  // the coefficient follows the delay's new flag
            ToggleKeepFlag(keepMask, kKeepLeftColorDelay);
            keepMask[kKeepLeftColorCoef] = keepMask[kKeepLeftColorDelay];
            return 1;
        case 300:
            ToggleKeepFlag(keepMask, kKeepRightColorDelay);
            keepMask[kKeepRightColorCoef] = keepMask[kKeepRightColorDelay];
            return 1;
        default:
            return 0;
    }
}
