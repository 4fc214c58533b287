// The knob's picture: the face (through the round mask), the focus mark and
// the pointer polygon at the value's angle; a cross instead of the pointer
// while disabled. Drawn off-screen over what the window shows, then copied
// in one go, so the pointer never flickers.
#include <cmath>
#include "widgets/drawing.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/rotatif_parts.h"

namespace {

int Round(float value) { return static_cast<int>(TQ2CTL_RoundNearest(value)); }

void DrawFace(const RotatifState* state, HDC dc, HBITMAP face) {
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
    int dx = Round(length * cosine), dy = Round(-length * sine);
    if (state->style & ROTATIF_TICK) {
        sx += Round(0.7f * length * cosine);
        sy += Round(-0.7f * length * sine);
        dx = Round(0.3f * length * cosine);
        dy = Round(-0.3f * length * sine);
    }
    const float width = static_cast<float>(state->pointerWidth);
    const int hx = Round(-0.5f * width * sine), hy = Round(0.5f * width * cosine);
    POINT points[4] = {{sx + hx, sy - hy}, {sx - hx, sy + hy}, {sx + dx - hx, sy + dy + hy}, {sx + dx + hx, sy + dy - hy}};
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(state->pointerPen));
    HGDIOBJ oldBrush = SelectObject(dc, TQ2CTL_GetBrush(state->pointerBrush));
    Polygon(dc, points, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void Draw(const RotatifState* state, HDC dc) {
    if (!state->enabled) {
        DrawFace(state, dc, state->disabledPicture ? state->disabledPicture : state->picture);
        if (!state->disabledPicture) TQ2CTL_DrawCross(dc, 4, 4, state->width - 4, state->height - 4);
        return;
    }
    DrawFace(state, dc, state->pressed && state->pressedPicture ? state->pressedPicture : state->picture);
    if (state->focused) {
        if (state->maskMode)
            TQ2CTL_DrawFocusDot(dc, state->centreX, state->height * 3 / 4);
        else
            TQ2CTL_DrawFocusCorner(dc, 0, 0);
    }
    DrawPointer(state, dc);
}

}  // namespace

void PaintRotatif(HWND, const RotatifState* state, HDC dc) {
    // Off-screen: start from what the window shows (the panel's background
    // around the round face), draw, copy back. Straight onto the window when
    // no memory is left for that.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP buffer = memory ? CreateCompatibleBitmap(dc, state->width, state->height) : nullptr;
    if (!buffer) {
        if (memory) DeleteDC(memory);
        Draw(state, dc);
        return;
    }
    HGDIOBJ old = SelectObject(memory, buffer);
    BitBlt(memory, 0, 0, state->width, state->height, dc, 0, 0, SRCCOPY);
    Draw(state, memory);
    BitBlt(dc, 0, 0, state->width, state->height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(buffer);
    DeleteDC(memory);
}
