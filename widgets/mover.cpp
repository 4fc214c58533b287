// The panel mover and the bounded outline drag. Both draw their outline with
// the module's dash-dot pen in XOR mode, so drawing it twice erases it.
#include "widgets/mover.h"
#include "widgets/module.h"

namespace {

// Sets up a device context for XOR outlines and puts it back. The pen is
// black, so its dashes leave the screen as it is; the gaps between them are
// drawn in the opaque white background colour and so invert what is below.
struct XorOutline {
    HDC dc;
    HGDIOBJ oldPen, oldBrush;
    int oldMode, oldBackgroundMode;
    COLORREF oldBackground;
};

// Saves every setting it replaces so that EndXor can put it back. The hollow brush keeps the
// inside of the rectangle untouched; only its border is inverted.
XorOutline BeginXor(HDC dc) {
    XorOutline xorOutline = {dc, nullptr, nullptr, 0, 0, 0};
    xorOutline.oldPen = SelectObject(dc, TQ2CTL_GetOutlinePen());
    xorOutline.oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    xorOutline.oldMode = SetROP2(dc, R2_XORPEN);
    xorOutline.oldBackgroundMode = SetBkMode(dc, OPAQUE);
    xorOutline.oldBackground = SetBkColor(dc, RGB(255, 255, 255));
    return xorOutline;
}

// Must run before the context is released: the pen belongs to the module, and GDI cannot delete it
// while it is still selected.
void EndXor(const XorOutline& xorOutline) {
    SetBkColor(xorOutline.dc, xorOutline.oldBackground);
    SetBkMode(xorOutline.dc, xorOutline.oldBackgroundMode);
    SetROP2(xorOutline.dc, xorOutline.oldMode);
    SelectObject(xorOutline.dc, xorOutline.oldBrush);
    SelectObject(xorOutline.dc, xorOutline.oldPen);
}

// The window's rectangle placed for pointer P, with a cross-hair through P.
void DrawMoverOutline(HDC dc, const WindowMover* mover, POINT p) {
    // Pointer minus grab gives the top-left corner: with a grab of (30, 10) and the pointer at
    // (200, 100) the outline starts at (170, 90). Erasing needs the same point, grab and size as
    // drawing did.
    int left = p.x - mover->grab.x, top = p.y - mover->grab.y;
    int right = left + mover->width, bottom = top + mover->height;
    Rectangle(dc, left, top, right, bottom);
    MoveToEx(dc, left, p.y, nullptr);
    LineTo(dc, right, p.y);
    MoveToEx(dc, p.x, top, nullptr);
    LineTo(dc, p.x, bottom);
}

// The mover works in screen coordinates because it draws on the whole screen's context and places
// a top-level window.
POINT ToScreen(HWND window, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    return p;
}

}  // namespace

void MoverInit(WindowMover* mover, HWND window) {
    *mover = WindowMover{};
    mover->window = window;
}

void MoverBegin(WindowMover* mover, int x, int y) {
    POINT p = ToScreen(mover->window, x, y);
    RECT frame = {};
    GetWindowRect(mover->window, &frame);
    mover->left = frame.left;
    mover->top = frame.top;
    mover->width = frame.right - frame.left + 1;
    mover->height = frame.bottom - frame.top + 1;
    mover->grab.x = p.x - frame.left;
    mover->grab.y = p.y - frame.top;
    // With the last point set to the start, a click without movement puts the window back where it
    // was, since last minus grab is then the frame's corner.
    mover->last = p;
    mover->active = 1;
    mover->drawn = 0;
    // The capture keeps mouse messages coming when the pointer leaves the window. Its former
    // holder is remembered so that MoverEnd can hand it back.
    mover->previousCapture = SetCapture(mover->window);
}

void MoverTrack(WindowMover* mover, int x, int y) {
    if (!mover->active) return;
    POINT p = ToScreen(mover->window, x, y);
    HDC screen = GetDC(nullptr);
    if (screen) {
        XorOutline xorOutline = BeginXor(screen);
        // The old outline is erased at the last point before the new one is drawn, so only one is
        // visible. The first call after MoverBegin has nothing to erase.
        if (mover->drawn) DrawMoverOutline(screen, mover, mover->last);
        DrawMoverOutline(screen, mover, p);
        EndXor(xorOutline);
        ReleaseDC(nullptr, screen);
    }
    mover->last = p;
    mover->drawn = 1;
}

void MoverEnd(WindowMover* mover, int x, int y) {
    if (!mover->active) return;
    if (mover->drawn) {
        HDC screen = GetDC(nullptr);
        if (screen) {
            XorOutline xorOutline = BeginXor(screen);
            DrawMoverOutline(screen, mover, mover->last);
            EndXor(xorOutline);
            ReleaseDC(nullptr, screen);
        }
        mover->drawn = 0;
    }
    // Cleared before the capture goes, so the capture-change message this
    // causes finds the mover idle.
    mover->active = 0;
    ReleaseCapture();
    // The flags make the zero size and the null window order irrelevant: only the position
    // changes, and the window is shown without being activated.
    SetWindowPos(mover->window, nullptr, mover->last.x - mover->grab.x, mover->last.y - mover->grab.y, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The earlier holder may have been destroyed during the drag, hence the IsWindow test.
    if (mover->previousCapture && IsWindow(mover->previousCapture)) SetCapture(mover->previousCapture);
    mover->previousCapture = nullptr;
}

int MoverIsActive(const WindowMover* mover) { return mover->active; }

void DragInit(BoundedDrag* drag, HWND window, int minX, int minY, int maxX, int maxY) {
    *drag = BoundedDrag{};
    drag->window = window;
    drag->minX = minX;
    drag->minY = minY;
    drag->maxX = maxX;
    drag->maxY = maxY;
}

// Takes the pointer and the outline's corner in client coordinates. The result starts as that
// corner, so a drag without movement ends where it began.
void DragBegin(BoundedDrag* drag, int x, int y, int left, int top, int width, int height) {
    drag->width = width;
    drag->height = height;
    drag->resultLeft = left;
    drag->resultTop = top;
    drag->grab.x = x - left;
    drag->grab.y = y - top;
    drag->currentLeft = left;
    drag->currentTop = top;
    drag->active = 1;
    drag->drawn = 0;
    SetCapture(drag->window);
}

// Draws or erases the outline at the current corner, depending on whether it is already there.
// Callers must therefore erase before they change that corner.
static void DrawDragOutline(const BoundedDrag* drag) {
    HDC dc = GetDC(drag->window);
    if (!dc) return;
    XorOutline xorOutline = BeginXor(dc);
    Rectangle(dc, drag->currentLeft, drag->currentTop, drag->currentLeft + drag->width,
              drag->currentTop + drag->height);
    EndXor(xorOutline);
    ReleaseDC(drag->window, dc);
}

void DragTrack(BoundedDrag* drag, int x, int y) {
    if (!drag->active) return;
    if (drag->drawn) DrawDragOutline(drag);
    int left = x - drag->grab.x, top = y - drag->grab.y;
    if (left < drag->minX) left = drag->minX;
    if (top < drag->minY) top = drag->minY;
    // Tested after the minimum, so the maximum has the last word: with bounds 0 to 100 and a width
    // of 120, a left of -5 first becomes 0 and then -20.
    if (left + drag->width > drag->maxX) left = drag->maxX - drag->width;
    if (top + drag->height > drag->maxY) top = drag->maxY - drag->height;
    drag->currentLeft = left;
    drag->currentTop = top;
    DrawDragOutline(drag);
    drag->drawn = 1;
}

void DragEnd(BoundedDrag* drag) {
    if (!drag->active) return;
    if (drag->drawn) DrawDragOutline(drag);
    drag->drawn = 0;
    // Cleared before ReleaseCapture, so a handler run by the capture change finds the drag idle;
    // the result fields are set only after that.
    drag->active = 0;
    ReleaseCapture();
    drag->resultLeft = drag->currentLeft;
    drag->resultTop = drag->currentTop;
}

int DragIsActive(const BoundedDrag* drag) { return drag->active; }
