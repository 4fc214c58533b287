// Drawing primitives over the module's palette, pens, brushes, fonts and
// bitmaps. Every call takes the device context to draw on and leaves its
// selected objects as it found them.
#pragma once
#include <windows.h>
#include "widgets/protocol.h"

// The bitmap's top-left width x height pixels to (x, y).
void TQ2CTL_DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// A width x height piece taken at (sourceX, sourceY) to (x, y).
void TQ2CTL_DrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int sourceX, int sourceY,
                           int width, int height);
// The whole bitmap at its own size.
void TQ2CTL_DrawBitmapWhole(HDC dc, int x, int y, HBITMAP bitmap);
// Fills the window's client area with copies of the bitmap, rows from (x, y) down.
void TQ2CTL_TileBitmap(HWND window, HDC dc, int x, int y, HBITMAP bitmap);
// The image through the mask (AND mask, OR image) over what is at (x, y),
// worked on the module's 128 x 128 scratch bitmap (width and height are cut
// to 128). Without a mask the image is copied plainly.
void TQ2CTL_DrawMasked(HDC dc, HBITMAP image, HBITMAP mask, int x, int y, int width, int height);

// Font of bits 8-11, colour of bits 0-3; bit 31 adds a white shadow at (+1, +1).
void TQ2CTL_DrawText(HDC dc, StyleWord style, int x, int y, const char* text);
// Pen of bits 0-3; bit 31 adds a white shadow line at (+1, +1).
void TQ2CTL_DrawLine(HDC dc, StyleWord style, int x1, int y1, int x2, int y2);
// Brush of bits 4-7. Bit 31: fill and an inset edge (dark grey top and left,
// white right and bottom); otherwise Rectangle with the pen of bits 0-3.
void TQ2CTL_FillRect(HDC dc, StyleWord style, int left, int top, int right, int bottom);
// As TQ2CTL_FillRect without the fill.
void TQ2CTL_FrameRect(HDC dc, StyleWord style, int left, int top, int right, int bottom);
// The disabled mark: a black-outlined white X from corner to corner.
void TQ2CTL_DrawCross(HDC dc, int left, int top, int right, int bottom);
// Focus marks, black outline on red: a small triangle, a small circle.
void TQ2CTL_DrawFocusCorner(HDC dc, int x, int y);
void TQ2CTL_DrawFocusDot(HDC dc, int x, int y);

// The bitmap's size in pixels; 0 x 0 for none.
void TQ2CTL_BitmapSize(HBITMAP bitmap, int* width, int* height);
