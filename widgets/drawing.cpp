// Drawing primitives over the module's shared objects.
#include "widgets/drawing.h"
#include "widgets/module.h"

namespace {

// Indexes into the module's shared pens and brushes; PEN_WHITE also serves as a colour index for
// the text shadow.
enum { PEN_DARK_GREY = 9, PEN_WHITE = 15, PEN_BLACK = 0, BRUSH_WHITE = 15, BRUSH_RED = 2 };

// Copies a piece of a bitmap with a raster operation.
void BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y, int sourceX, int sourceY, int width,
                int height, DWORD operation) {
    if (!dc || !bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // A bitmap can be selected into one context at a time, so it is taken out again before the
    // context goes; otherwise the next drawing of the same bitmap could fail.
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, sourceX, sourceY, operation);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo stops short of its end point, so the pixel at (x2, y2) is not drawn.
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
}

// Dark grey top and left edges, white right and bottom edges.
void InsetEdge(HDC dc, int left, int top, int right, int bottom) {
    HGDIOBJ old = SelectObject(dc, TQ2CTL_GetPen(PEN_DARK_GREY));
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, right, top);
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, left, bottom);
    SelectObject(dc, TQ2CTL_GetPen(PEN_WHITE));
    // The white edge starts one pixel down. As LineTo omits its end point, the corners where the
    // colours meet, (right, top) and (left, bottom), are left as they were.
    MoveToEx(dc, right, top + 1, nullptr);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    SelectObject(dc, old);
}

// Rectangle with the pen of bits 0-3 and the given brush.
void OutlinedRectangle(HDC dc, StyleWord style, HGDIOBJ brush, int left, int top, int right,
                       int bottom) {
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(StyleForeground(style)));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Rectangle excludes its right and bottom coordinates: with left 0 and right 10 the outline
    // runs from column 0 to column 9.
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// Black outline, given brush.
void BlackPolygon(HDC dc, unsigned brush, const POINT* points, int count) {
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(PEN_BLACK));
    HGDIOBJ oldBrush = SelectObject(dc, TQ2CTL_GetBrush(brush));
    // Polygon joins the last point to the first by itself, so callers list each corner once.
    Polygon(dc, points, count);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

}  // namespace

void TQ2CTL_DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    BlitBitmap(dc, bitmap, x, y, 0, 0, width, height, SRCCOPY);
}

void TQ2CTL_DrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int sourceX, int sourceY,
                           int width, int height) {
    BlitBitmap(dc, bitmap, x, y, sourceX, sourceY, width, height, SRCCOPY);
}

void TQ2CTL_DrawBitmapWhole(HDC dc, int x, int y, HBITMAP bitmap) {
    int width, height;
    TQ2CTL_BitmapSize(bitmap, &width, &height);
    // With no bitmap the size comes back as 0 x 0 and BlitBitmap returns at its null test.
    BlitBitmap(dc, bitmap, x, y, 0, 0, width, height, SRCCOPY);
}

void TQ2CTL_TileBitmap(HWND window, HDC dc, int x, int y, HBITMAP bitmap) {
    int tileWidth, tileHeight;
    TQ2CTL_BitmapSize(bitmap, &tileWidth, &tileHeight);
    RECT client;
    // A tile size of 0 would never reduce the remaining width or height, and the loops below would
    // not end.
    if (tileWidth <= 0 || tileHeight <= 0 || !GetClientRect(window, &client)) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    int top = y;
    // Counts the height still to cover, plus one. A client height of 100 with 50-pixel tiles gives
    // 101, 51 and 1, so three rows are drawn; the extra one fills the bottom when y is slightly
    // negative. Columns work the same way.
    for (int restHeight = client.bottom - client.top + 1; restHeight >= 0; restHeight -= tileHeight) {
        int left = x;
        for (int restWidth = client.right - client.left + 1; restWidth >= 0; restWidth -= tileWidth) {
            BitBlt(dc, left, top, tileWidth, tileHeight, memory, 0, 0, SRCCOPY);
            left += tileWidth;
        }
        top += tileHeight;
    }
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Without a mask the image is copied plainly; without the scratch bitmap the
// two combining steps go straight onto the destination.
void TQ2CTL_DrawMasked(HDC dc, HBITMAP image, HBITMAP mask, int x, int y, int width, int height) {
    if (!dc || !image) return;
    if (!mask) {
        BlitBitmap(dc, image, x, y, 0, 0, width, height, SRCCOPY);
        return;
    }
    // The cut comes before the choice of path, so the direct drawing below is limited to the same
    // size as the scratch one.
    if (width > TQ2CTL_SCRATCH_SIZE) width = TQ2CTL_SCRATCH_SIZE;
    if (height > TQ2CTL_SCRATCH_SIZE) height = TQ2CTL_SCRATCH_SIZE;
    HBITMAP scratch = TQ2CTL_GetScratchBitmap();
    HDC work = scratch ? CreateCompatibleDC(dc) : nullptr;
    if (!work) {
        // White mask pixels keep the destination and black ones clear it; the OR then adds the
        // image. The image must therefore be black where the mask is white, or its colours mix
        // with the background.
        BlitBitmap(dc, mask, x, y, 0, 0, width, height, SRCAND);
        BlitBitmap(dc, image, x, y, 0, 0, width, height, SRCPAINT);
        return;
    }
    HGDIOBJ old = SelectObject(work, scratch);
    // The background is fetched first and both combining steps run off screen, so the destination
    // changes once, with the finished result.
    BitBlt(work, 0, 0, width, height, dc, x, y, SRCCOPY);
    BlitBitmap(work, mask, 0, 0, 0, 0, width, height, SRCAND);
    BlitBitmap(work, image, 0, 0, 0, 0, width, height, SRCPAINT);
    BitBlt(dc, x, y, width, height, work, 0, 0, SRCCOPY);
    // The scratch bitmap is shared by the module: it is deselected here for the next user and not
    // deleted.
    SelectObject(work, old);
    DeleteDC(work);
}

void TQ2CTL_DrawText(HDC dc, StyleWord style, int x, int y, const char* text) {
    if (!dc || !text) return;
    int length = lstrlenA(text);
    HGDIOBJ oldFont = SelectObject(dc, TQ2CTL_GetFont(StyleFont(style)));
    COLORREF oldColour = GetTextColor(dc);
    // The shadow goes first so that the text itself lies on top. The background mode is not set
    // here, so the caller's setting applies to both passes.
    if (style & STYLE_RELIEF) {
        SetTextColor(dc, TQ2CTL_GetColor(PEN_WHITE));
        TextOutA(dc, x + 1, y + 1, text, length);
    }
    SetTextColor(dc, TQ2CTL_GetColor(StyleForeground(style)));
    TextOutA(dc, x, y, text, length);
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
}

void TQ2CTL_DrawLine(HDC dc, StyleWord style, int x1, int y1, int x2, int y2) {
    if (!dc) return;
    if (style & STYLE_RELIEF) Line(dc, TQ2CTL_GetPen(PEN_WHITE), x1 + 1, y1 + 1, x2 + 1, y2 + 1);
    Line(dc, TQ2CTL_GetPen(StyleForeground(style)), x1, y1, x2, y2);
}

void TQ2CTL_FillRect(HDC dc, StyleWord style, int left, int top, int right, int bottom) {
    if (!dc) return;
    HBRUSH brush = TQ2CTL_GetBrush(StyleBackground(style));
    if (style & STYLE_RELIEF) {
        // FillRect leaves out the right and bottom coordinates, while the inset edge is drawn on
        // them. With right at 10 the fill must end at 11 to reach column 10. The relief form thus
        // covers one column and one row more than the plain Rectangle.
        RECT area = {left, top, right + 1, bottom + 1};
        if (brush) FillRect(dc, &area, brush);
        InsetEdge(dc, left, top, right, bottom);
    } else {
        OutlinedRectangle(dc, style, brush, left, top, right, bottom);
    }
}

void TQ2CTL_FrameRect(HDC dc, StyleWord style, int left, int top, int right, int bottom) {
    if (!dc) return;
    if (style & STYLE_RELIEF)
        InsetEdge(dc, left, top, right, bottom);
    else
        OutlinedRectangle(dc, style, GetStockObject(HOLLOW_BRUSH), left, top, right, bottom);
}

void TQ2CTL_DrawCross(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return;
    int width = right - left, height = bottom - top;
    // The bar is a fifth of the shorter side less one, and at least 3 wide. A 31 x 21 area gives
    // 20 / 5 = 4; a 10 x 10 area gives 1, raised to 3.
    int bar = ((width < height ? width : height) - 1) / 5;
    if (bar < 3) bar = 3;
    int lastX = right - 1, lastY = bottom - 1;
    // For the 31 x 21 area at (0, 0) this is (0, 0), (4, 0), (30, 20), (26, 20): a slanted bar
    // that stays inside the right and bottom limits.
    const POINT falling[4] = {{left, top}, {left + bar, top}, {lastX, lastY}, {lastX - bar, lastY}};
    const POINT rising[4] = {{lastX - bar, top}, {lastX, top}, {left + bar, lastY}, {left, lastY}};
    BlackPolygon(dc, BRUSH_WHITE, falling, 4);
    // Drawn second, so this bar's outline crosses over the first one.
    BlackPolygon(dc, BRUSH_WHITE, rising, 4);
}

void TQ2CTL_DrawFocusCorner(HDC dc, int x, int y) {
    if (!dc) return;
    const POINT corner[3] = {{x, y}, {x + 5, y}, {x, y + 5}};
    BlackPolygon(dc, BRUSH_RED, corner, 3);
}

void TQ2CTL_DrawFocusDot(HDC dc, int x, int y) {
    if (!dc) return;
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(PEN_BLACK));
    HGDIOBJ oldBrush = SelectObject(dc, TQ2CTL_GetBrush(BRUSH_RED));
    // The box excludes its right and bottom coordinates, so the dot spans x - 2 to x + 1, four
    // pixels.
    Ellipse(dc, x - 2, y - 2, x + 2, y + 2);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void TQ2CTL_BitmapSize(HBITMAP bitmap, int* width, int* height) {
    BITMAP info = {};
    // GetObjectA answers 0 for an invalid handle, which then counts as an empty bitmap.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) info.bmWidth = info.bmHeight = 0;
    if (width) *width = info.bmWidth;
    // A bitmap height can be negative for top-down rows; callers get the positive size. Either
    // output pointer may be null.
    if (height) *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
}
