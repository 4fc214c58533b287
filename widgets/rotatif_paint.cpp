// The knob's picture: the face (through the round mask), the focus mark and
// the pointer polygon at the value's angle; a cross instead of the pointer
// while disabled.
#include <cmath>
#include "widgets/drawing.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/rotatif_parts.h"

namespace {

int Round(float value) { return static_cast<int>(TQ2CTL_RoundNearest(value)); }

void DrawFace(const RotatifState* state, HDC dc, HBITMAP face) {
    // Without a mask, whether not wanted or not obtained, the face is drawn as a full rectangle.
    if (state->maskMode && state->mask)
        TQ2CTL_DrawMasked(dc, face, state->mask, 0, 0, state->width, state->height);
    else
        TQ2CTL_DrawBitmap(dc, face, 0, 0, state->width, state->height);
}

void DrawPointer(const RotatifState* state, HDC dc) {
    const float a = state->angle;
    const float length = static_cast<float>(state->pointerLength);
    const float cosine = std::cos(a), sine = std::sin(a);
    int sx = state->centreX, sy = state->centreY;
    // The sine is negated because screen y grows downwards: at 90 degrees a length of 18 gives dx
    // 0 and dy -18, straight up.
    int dx = Round(length * cosine), dy = Round(-length * sine);
    if (state->style & ROTATIF_TICK) {
        // The start moves out to 7/10 of the length and the rest is drawn: a length of 20 starts
        // 14 from the centre and runs 6 further.
        sx += Round(0.7f * length * cosine);
        sy += Round(-0.7f * length * sine);
        dx = Round(0.3f * length * cosine);
        dy = Round(-0.3f * length * sine);
    }
    const float width = static_cast<float>(state->pointerWidth);
    // Half the width, at right angles to the pointer: width 2 at angle 0 gives hx 0 and hy 1, one
    // pixel to each side.
    const int hx = Round(-0.5f * width * sine), hy = Round(0.5f * width * cosine);
    // The corners go round the outline in order; swapping the last two would make the sides cross.
    POINT points[4] = {{sx + hx, sy - hy}, {sx - hx, sy + hy}, {sx + dx - hx, sy + dy + hy}, {sx + dx + hx, sy + dy - hy}};
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(state->pointerPen));
    HGDIOBJ oldBrush = SelectObject(dc, TQ2CTL_GetBrush(state->pointerBrush));
    Polygon(dc, points, 4);
    // The old objects are put back so that dc does not keep the pointer's pen and brush selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawKnob(const RotatifState* state, HDC dc) {
    if (!state->enabled) {
        DrawFace(state, dc, state->disabledPicture ? state->disabledPicture : state->picture);
        // The cross is drawn over the normal face, inset by 4 pixels. A disabled knob shows
        // neither focus mark nor pointer.
        if (!state->disabledPicture) TQ2CTL_DrawCross(dc, 4, 4, state->width - 4, state->height - 4);
        return;
    }
    DrawFace(state, dc, state->pressed && state->pressedPicture ? state->pressedPicture : state->picture);
    if (state->focused) {
        // A round face has no corner to mark, so the dot sits inside it at 3/4 of the height.
        // Either mark is drawn before the pointer, which may cover it.
        if (state->maskMode)
            TQ2CTL_DrawFocusDot(dc, state->centreX, state->height * 3 / 4);
        else
            TQ2CTL_DrawFocusCorner(dc, 0, 0);
    }
    DrawPointer(state, dc);
}

}  // namespace

void PaintRotatif(const RotatifState* state, HDC dc) { DrawKnob(state, dc); }
