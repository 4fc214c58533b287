// The Vgrid control: the window side of widgets/logic/vgrid_logic (mapping,
// hit test, value rules), with painting through the owner's callbacks, the
// mouse (drags, toggles, panning, zoom by click, CTRL+click editing) and the
// scroll bars.
#include "widgets/vgrid.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/edit_box.h"
#include "widgets/module.h"
#include "widgets/numbers.h"
#include "widgets/value_entry.h"
#include "widgets/window_classes.h"

namespace {

enum : StyleWord { kEditStyle = 0x7E0 };  // black on light grey, font 7
enum { kEditWidth = 150, kEditHeight = 20, kOutlineInner = 2, kOutlineOuter = 4 };

// The untyped state slot is read as a grid's here, so callers must already know that the window is
// a Vgrid; GridOf checks that for handles that come from outside.
VgridState* StateOf(HWND window) { return TQ2CTL_ControlState<VgridState>(window); }

// The state of a grid window, none for any other window.
VgridState* GridOf(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    // The window procedure is the proof of identity: another control or a plain window is refused
    // before its state slot is read as a VgridState. A grid whose procedure was replaced by
    // subclassing is refused too.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != VgridWindowProc) return nullptr;
    return StateOf(window);
}

int HasStyle(HWND window, DWORD style) { return (GetWindowLongA(window, GWL_STYLE) & style) != 0; }

void ClientSize(HWND window, int* width, int* height) {
    RECT client;
    GetClientRect(window, &client);
    *width = client.right;
    *height = client.bottom;
}

// The cell's rectangle in client pixels.
RECT DeviceRect(const VgridState* state, const VgridCell* cell) {
    // The result depends on the current zoom and scroll position, so a rectangle kept across a
    // change of either no longer matches the cell.
    int32_t r[4];
    VgridToDevice(state->view, cell->left, cell->top, cell->right, cell->bottom, r);
    RECT rect = {r[0], r[1], r[2], r[3]};
    return rect;
}

// ---- Callbacks --------------------------------------------------------------

void FillRecord(VgridState* state, int index, HDC dc) {
    // One record per grid serves all callbacks, so it is filled right before a call and a nested
    // paint overwrites it. An index of -1 means "no cell": the cell fields become 0 and the value
    // pointer null, but the rectangle keeps its old contents until the caller sets it.
    VgridRecord* record = &state->record;
    record->window = state->self;
    record->controlId = state->id;
    record->dc = dc;
    record->cellIndex = 0;
    record->cellId = 0;
    record->cellData = 0;
    record->value = nullptr;
    if (index < 0) return;
    VgridCell* cell = &state->cells.cells[index];
    record->cellIndex = index + 1;
    record->cellId = cell->id;
    record->cellData = cell->cellData;
    record->left = cell->left;
    record->top = cell->top;
    record->right = cell->right;
    record->bottom = cell->bottom;
    // Points into the cell array itself, so a write by the callback changes the stored value
    // directly. The pointer holds only while the array stays where it is, which is why CallOut
    // counts such calls.
    record->value = &cell->value;
}

// Calls a callback with the state's record; 0 when the grid went away.
int CallOut(HWND window, VgridState* state, VgridCallback callback, int code, int* result) {
    // Kept in a local because the callback may cause a paint that refills the record, and the
    // count must drop by exactly what it rose. It is a count, not a flag, since calls nest: a
    // value callback (1) that sets another cell's value repaints it and runs its drawing callback
    // (2), then both unwind to 0.
    const int lendsValue = state->record.value != nullptr;
    state->cellCallbacks += lendsValue;
    const int answer = callback(&state->record, code);
    if (result) *result = answer;
    // The callback may destroy the grid, and the state with it, so the count is not touched again
    // in that case. Callers that get 0 must return without using the state.
    if (!TQ2CTL_StillThere(window, state)) return 0;
    state->cellCallbacks -= lendsValue;
    return 1;
}

// ---- Outline of the dragged cell --------------------------------------------

void DrawOutline(HDC dc, const RECT* cell) {
    // Both rectangles lie outside the cell: a cell from 10 to 50 gets dotted lines around 8 to 52
    // and 6 to 54.
    RECT inner = *cell, outer = *cell;
    InflateRect(&inner, kOutlineInner, kOutlineInner);
    InflateRect(&outer, kOutlineOuter, kOutlineOuter);
    DrawFocusRect(dc, &inner);  // dotted, XOR: drawn twice it is gone
    DrawFocusRect(dc, &outer);
}

void ShowOutline(HWND window, VgridState* state) {
    if (state->outlineShown || state->draggedCell < 0 || state->draggedCell >= state->cells.count) return;
    // The rectangle is stored because the XOR in HideOutline must hit exactly the same pixels;
    // computing it anew after a scroll or zoom would leave the old dots and draw new ones.
    state->outline = DeviceRect(state, &state->cells.cells[state->draggedCell]);
    HDC dc = GetDC(window);
    if (!dc) return;
    DrawOutline(dc, &state->outline);
    ReleaseDC(window, dc);
    state->outlineShown = 1;
}

void HideOutline(HWND window, VgridState* state) {
    if (!state->outlineShown) return;
    state->outlineShown = 0;
    HDC dc = GetDC(window);
    if (!dc) return;
    DrawOutline(dc, &state->outline);
    ReleaseDC(window, dc);
}

// ---- Painting -----------------------------------------------------------------

void SelectLogicalMapping(HDC dc, const VgridState* state) {
    // Lets cell callbacks draw in logical units: pixel = logical * device size / logical size -
    // scroll. With logicalWidth 1000, deviceWidth 2000 and scrollX 300, logical x 400 lands on
    // pixel 800 - 300 = 500. The mode is set first because GDI ignores new extents in fixed modes
    // such as MM_TEXT.
    const VgridView* view = state->view;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, view->logicalWidth, view->logicalHeight, nullptr);
    SetViewportExtEx(dc, view->deviceWidth, view->deviceHeight, nullptr);
    SetViewportOrgEx(dc, -view->scrollX, -view->scrollY, nullptr);
}

void SelectPlainMapping(HDC dc) {
    // MM_TEXT resets the extents but not the origins, so the scroll offset left by
    // SelectLogicalMapping has to be removed by hand.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
}

// 0 when the grid went away during a callback.
int PaintInto(HWND window, VgridState* state, HDC dc, int width, int height) {
    RECT client = {0, 0, width, height};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!TQ2CTL_IsAlive()) return 1;  // the library is ending: no callbacks
    SelectPlainMapping(dc);
    // The background call has no cell, so FillRecord leaves the rectangle alone and the client
    // area is written into it here, in pixels.
    FillRecord(state, -1, dc);
    state->record.left = 0;
    state->record.top = 0;
    state->record.right = width;
    state->record.bottom = height;
    if (state->mainCallback && !CallOut(window, state, state->mainCallback, VGRID_PAINT_BACKGROUND, nullptr))
        return 0;
    SelectLogicalMapping(dc, state);
    // Cells are drawn in the order they were added, so a later one covers an earlier one where
    // they overlap.
    for (int i = 0; i < state->cells.count; ++i) {
        const VgridCell* cell = &state->cells.cells[i];
        if (!VgridCellVisible(state->view, cell, width, height)) continue;
        // A cell's own callback takes the place of the main one for drawing; a cell with neither
        // stays undrawn.
        VgridCallback callback = cell->callback ? cell->callback : state->mainCallback;
        if (!callback) continue;
        FillRecord(state, i, dc);
        if (!CallOut(window, state, callback, VGRID_DRAW_CELL, nullptr)) return 0;
    }
    // OnPaint draws the outline on this same DC in pixels, so the logical mapping must not outlast
    // the cells.
    SelectPlainMapping(dc);
    state->record.dc = nullptr;
    return 1;
}

void OnPaint(HWND window, ControlHeader* control, HDC dc, int width, int height) {
    VgridState* state = static_cast<VgridState*>(control);
    if (!state->view || !PaintInto(window, state, dc, width, height)) return;
    // The picture covers the outline where it is repainted: draw it there again.
    if (state->outlineShown) DrawOutline(dc, &state->outline);
}

// Paints at once, through UpdateWindow, so the owner's drawing callbacks run inside this call and
// the grid may be gone afterwards. Nothing is erased first, as PaintInto fills the background
// itself.
void RedrawCell(HWND window, VgridState* state, int index) {
    int width, height;
    ClientSize(window, &width, &height);
    const VgridCell* cell = &state->cells.cells[index];
    if (!VgridCellVisible(state->view, cell, width, height)) return;
    RECT rect = DeviceRect(state, cell);
    InflateRect(&rect, 1, 1);
    InvalidateRect(window, &rect, FALSE);
    UpdateWindow(window);
}

// ---- Values ----------------------------------------------------------------------

// Stores a new value of cell `index` (limited), tells the cell's callback and
// redraws the cell. 0 when the grid went away.
int SetCellValue(HWND window, VgridState* state, int index, float value) {
    // A bad index changes nothing and still answers 1, because the result speaks only of whether
    // the grid exists.
    if (index < 0 || index >= state->cells.count) return 1;
    VgridCell* cell = &state->cells.cells[index];
    value = VgridLimit(cell, value);
    // Compared after limiting, so a drag that pushes on against a limit causes neither callbacks
    // nor redraws.
    if (value == cell->value) return 1;
    cell->value = value;
    if (cell->callback && TQ2CTL_IsAlive()) {
        FillRecord(state, index, nullptr);
        if (!CallOut(window, state, cell->callback, VGRID_VALUE_CHANGED, nullptr)) return 0;
    }
    if (index < state->cells.count) RedrawCell(window, state, index);
    return TQ2CTL_StillThere(window, state);
}

void EditCell(HWND window, VgridState* state, int index, POINT screen) {
    char text[64];
    // The longest float needs 39 digits, a sign, the point and 5 decimals, 46 characters in all,
    // so 64 bytes hold it with its terminator.
    std::snprintf(text, sizeof text, "%.5f", static_cast<double>(state->cells.cells[index].value));
    char* answer = TQ2CTL_EditText(window, kEditStyle, screen.x, screen.y, kEditWidth, kEditHeight, text);
    // The edit box ran its own message loop: the grid may be gone.
    if (answer && answer[0] && TQ2CTL_StillThere(window, state))
        SetCellValue(window, state, index, TQ2CTL_ParseNumber(answer));
    TQ2CTL_FreeText(answer);
}

void EnterCellValue(HWND window, VgridState* state, int index, POINT screen) {
    const float value = TQ2CTL_EnterValue(window, 0, screen.x, screen.y, state->cells.cells[index].value);
    // The dialog is modal with its own message loop, so the grid is checked before the state is
    // used again. A cancelled dialog leaves the value as it was.
    if (!TQ2CTL_StillThere(window, state) || value == TQ2CTL_NO_VALUE) return;
    SetCellValue(window, state, index, value);
}

// ---- Scrolling and zoom -----------------------------------------------------------

void SetScrollBars(HWND window, const VgridState* state) {
    // The bars' range is set once, in OnCreate, in logical units, while the scroll position counts
    // device pixels; scale converts it. With a scale of 0.5, scrollX 600 puts the thumb at 300. A
    // zoom therefore moves the thumb but leaves the range alone.
    const VgridView* view = state->view;
    if (HasStyle(window, WS_HSCROLL))
        SetScrollPos(window, SB_HORZ, static_cast<int>(std::lround(view->scrollX * view->scale)), TRUE);
    if (HasStyle(window, WS_VSCROLL))
        SetScrollPos(window, SB_VERT, static_cast<int>(std::lround(view->scrollY * view->scale)), TRUE);
}

void ScrollTo(HWND window, VgridState* state, int32_t x, int32_t y) {
    VgridView* view = state->view;
    x = VgridLimitScroll(view, 0, x);
    y = VgridLimitScroll(view, 1, y);
    // Old minus new, the direction in which the picture moves: from scrollX 100 to 140, dx is -40
    // and the contents shift 40 pixels left.
    const int dx = view->scrollX - x, dy = view->scrollY - y;
    if (dx == 0 && dy == 0) return;
    const int outline = state->outlineShown;
    // Must come before the scroll: ScrollWindowEx would carry the dots along with the picture,
    // away from the stored rectangle.
    HideOutline(window, state);
    view->scrollX = x;
    view->scrollY = y;
    SetScrollBars(window, state);
    // Moves the pixels that stay visible and invalidates the uncovered strip. The new position is
    // already stored, since the paint of that strip maps with it.
    ScrollWindowEx(window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    if (outline) {
        // The strip is painted while the outline counts as hidden, so that ShowOutline then draws
        // it once on a finished picture. The paint runs the owner's callbacks, hence the check
        // that follows.
        UpdateWindow(window);
        if (TQ2CTL_StillThere(window, state)) ShowOutline(window, state);
    }
}

void OnScroll(HWND window, VgridState* state, int axis, WPARAM wParam) {
    const int code = LOWORD(wParam);
    int32_t thumb = HIWORD(wParam);
    const int32_t logicalSide = axis == 0 ? state->view->logicalWidth : state->view->logicalHeight;
    // The message carries just 16 bits of the thumb position: on a side of 100000 units, position
    // 70000 would arrive as 4464. The full value is asked from the scroll bar instead.
    if ((code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && logicalSide > 0xFFFF) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(window, axis == 0 ? SB_HORZ : SB_VERT, &info)) thumb = info.nTrackPos;  // beyond 16 bits
    }
    int width, height;
    ClientSize(window, &width, &height);
    const int32_t target = VgridScrollTarget(state->view, axis, code, thumb, axis == 0 ? width : height);
    if (axis == 0)
        ScrollTo(window, state, target, state->view->scrollY);
    else
        ScrollTo(window, state, state->view->scrollX, target);
}

int Zoom(HWND window, VgridState* state, float zoom) {
    const int outline = state->outlineShown;
    // Hidden while the old picture still stands, because the cell's pixels move with the zoom and
    // ShowOutline later computes a new rectangle.
    HideOutline(window, state);
    const int changed = VgridSetZoom(state->view, zoom);
    state->zoom = state->view->zoom;
    if (changed) {
        SetScrollBars(window, state);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (outline) {
        UpdateWindow(window);
        if (TQ2CTL_StillThere(window, state)) ShowOutline(window, state);
    }
    return changed;
}

// ---- Mouse -----------------------------------------------------------------------

// Ends a drag or a pan; a toggle cell flips when the button came up over it.
void EndDrag(HWND window, VgridState* state, int released, int x, int y) {
    // The capture and the panning or dragging flags are cleared before TQ2CTL_EndCapture, because
    // giving up the mouse can bring OnInputLost, and so this function, in again; the inner call
    // then finds nothing to end.
    const HWND previous = state->previousCapture;
    state->previousCapture = nullptr;
    if (state->view->panning) {
        state->view->panning = 0;
        TQ2CTL_EndCapture(window, previous);
        return;
    }
    if (!state->dragging) return;
    const int index = state->draggedCell;
    state->dragging = 0;
    state->draggedCell = -1;
    HideOutline(window, state);
    TQ2CTL_EndCapture(window, previous);
    // With released 0, as from OnInputLost, the drag just stops. Values already set while dragging
    // stay.
    if (!TQ2CTL_StillThere(window, state) || !released || index < 0 || index >= state->cells.count) return;
    const VgridCell* cell = &state->cells.cells[index];
    if (cell->kind == VGRID_CELL_TOGGLE && VgridHitTest(state->view, &state->cells, x, y) == index)
        SetCellValue(window, state, index, VgridToggleValue(cell->value));
}

// A CTRL+click works during a drag with the other button too: the drag goes on.
void OnControlClick(HWND window, VgridState* state, int button, int x, int y) {
    // The left button edits a cell, and toggle cells ignore it. On empty space the left button
    // zooms out and the right one in. The right button on a cell does nothing.
    const int index = VgridHitTest(state->view, &state->cells, x, y);
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    if (index >= 0 && button == 1) {
        const int kind = state->cells.cells[index].kind;
        if (kind == VGRID_CELL_DRAG || kind == VGRID_CELL_RATIO)
            EditCell(window, state, index, screen);
        else if (kind == VGRID_CELL_DRAG_DIALOG)
            EnterCellValue(window, state, index, screen);
        return;
    }
    if (index < 0 && state->zoomByClick)
        Zoom(window, state, state->view->zoom + (button == 1 ? -VGRID_ZOOM_STEP : VGRID_ZOOM_STEP));
}

void OnButtonDown(HWND window, VgridState* state, int button, WPARAM keys, int x, int y) {
    // While panning, further buttons are ignored, even with CTRL. During a drag a plain second
    // button is ignored too, but a CTRL+click gets through because it is tested before the
    // dragging flag.
    if (state->view->panning) return;
    if (keys & MK_CONTROL) {
        OnControlClick(window, state, button, x, y);
        return;
    }
    if (state->dragging) return;
    const int index = VgridHitTest(state->view, &state->cells, x, y);
    if (index >= 0) {
        // The dragged cell must be set before ShowOutline, which takes its rectangle from it. The
        // capture keeps moves and the release coming when the mouse leaves the window.
        state->draggedCell = index;
        state->dragButton = button;
        state->lastX = x;
        state->lastY = y;
        state->dragging = 1;
        ShowOutline(window, state);
        state->previousCapture = TQ2CTL_BeginCapture(window);
    } else if (state->panningEnabled) {
        state->view->panning = 1;
        state->view->panX = x;
        state->view->panY = y;
        state->previousCapture = TQ2CTL_BeginCapture(window);
    }
}

void OnMouseMove(HWND window, VgridState* state, int x, int y) {
    VgridView* view = state->view;
    if (view->panning) {
        // The contents follow the mouse: from panX 100 to x 110, dx is -10 and scrollX 50 becomes
        // 40. The reference point moves along even when the scroll is stopped at an edge, so
        // turning back takes effect at once.
        const int32_t dx = view->panX - x, dy = view->panY - y;
        view->panX = x;
        view->panY = y;
        ScrollTo(window, state, view->scrollX + dx, view->scrollY + dy);
        return;
    }
    if (!state->dragging || state->draggedCell < 0 || state->draggedCell >= state->cells.count) return;
    const VgridCell* cell = &state->cells.cells[state->draggedCell];
    // Computed from the last position before that is overwritten. The new position is stored ahead
    // of SetCellValue, whose callback may destroy the grid. A purely horizontal move changes no
    // value.
    const float value = VgridDragValue(cell, state->dragButton, state->lastY, y);
    const int lastY = state->lastY;
    state->lastX = x;
    state->lastY = y;
    if (y != lastY && !SetCellValue(window, state, state->draggedCell, value)) return;
}

void OnButtonUp(HWND window, VgridState* state, int button, int x, int y) {
    // Either button's release ends a pan, but a drag ends only with the button that began it.
    if (state->view->panning || (state->dragging && state->dragButton == button)) EndDrag(window, state, 1, x, y);
}

// ---- Life ------------------------------------------------------------------------

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA*) {
    VgridState* state = static_cast<VgridState*>(control);
    // The pointers are cleared before the allocations below, so that a creation that fails halfway
    // leaves null rather than stray addresses for the cleanup.
    state->view = nullptr;
    state->cells.cells = nullptr;
    state->cells.count = state->cells.capacity = 0;
    state->dragging = 0;
    state->dragButton = 1;
    state->draggedCell = -1;
    state->zoomByClick = 1;
    state->panningEnabled = 1;
    state->outlineShown = 0;
    state->previousCapture = nullptr;
    state->cellCallbacks = 0;
    state->view = static_cast<VgridView*>(std::malloc(sizeof(VgridView)));
    if (!state->view || !VgridCellsInit(&state->cells)) return 0;
    VgridViewInit(state->view, state->logicalWidth, state->logicalHeight);
    // The sizes are read back from the view, so the scroll ranges match what VgridViewInit settled
    // on rather than what the caller asked for.
    state->logicalWidth = state->view->logicalWidth;
    state->logicalHeight = state->view->logicalHeight;
    state->zoom = state->view->zoom;
    if (HasStyle(window, WS_HSCROLL)) SetScrollRange(window, SB_HORZ, 0, state->logicalWidth, FALSE);
    if (HasStyle(window, WS_VSCROLL)) SetScrollRange(window, SB_VERT, 0, state->logicalHeight, FALSE);
    if (!state->mainCallback) return 1;
    // Comes last because the main callback may already add cells, which needs the view and the
    // cell array. Without a main callback the creation succeeds at this point.
    FillRecord(state, -1, nullptr);
    int answer = 0;
    return CallOut(window, state, state->mainCallback, VGRID_CREATED, &answer) && answer;
}

void OnDestroy(HWND, ControlHeader* control) {
    VgridState* state = static_cast<VgridState*>(control);
    state->dragging = 0;
    if (state->view) state->view->panning = 0;
    std::free(state->view);
    // From here on the null view turns away what still arrives: OwnMessage passes it to
    // DefWindowProcA, OnInputLost does nothing and TQ2CTL_VgridAddCell refuses.
    state->view = nullptr;
    VgridCellsFree(&state->cells);
}

// Another window took the mouse: the drag ends as at a release, without the
// toggle of a click.
void OnInputLost(HWND window, ControlHeader* control) {
    VgridState* state = static_cast<VgridState*>(control);
    if (state->view) EndDrag(window, state, 0, 0, 0);
}

// The grid's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    VgridState* state = static_cast<VgridState*>(control);
    if (!state->view) return DefWindowProcA(window, message, wParam, lParam);
    // Signed, because a captured mouse also reports positions left of or above the window: 0xFFFB
    // must read as -5, not 65531.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN:
        // The comparison gives 1 for the left button and 0 for the right, the same coding as
        // dragButton.
        case WM_RBUTTONDOWN: OnButtonDown(window, state, message == WM_LBUTTONDOWN, wParam, x, y); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: OnButtonUp(window, state, message == WM_LBUTTONUP, x, y); return 0;
        case WM_MOUSEMOVE: OnMouseMove(window, state, x, y); return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: OnScroll(window, state, message == WM_HSCROLL ? 0 : 1, wParam); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const ControlKind kVgridKind = {sizeof(VgridState), OwnMessage, OnCreate, OnDestroy, OnInputLost, OnPaint,
                                CONTROL_FOCUS_ON_CLICK, 0};

}  // namespace

HWND TQ2CTL_CreateVgrid(HWND owner, int id, int x, int y, int width, int height, DWORD scrollBars,
                        int logicalWidth, int logicalHeight, VgridCallback mainCallback) {
    // Only the caller's settings are filled in here; OnCreate sets up the rest in the window's own
    // copy, so this local record need not outlive the call.
    VgridState record = {};
    record.mainCallback = mainCallback;
    record.logicalWidth = logicalWidth;
    record.logicalHeight = logicalHeight;
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_VGRID, scrollBars & (WS_HSCROLL | WS_VSCROLL), owner, id, x, y, width,
                               height, &record);
}

int TQ2CTL_VgridAddCell(HWND grid, const VgridCell* cell) {
    VgridState* state = GridOf(grid);
    // Refused while a cell's value pointer is lent out, since growing the array could move the
    // value it points to. The creation and background callbacks lend none and may add cells.
    if (!state || !state->view || state->cellCallbacks > 0) return -1;
    const int index = VgridCellsAdd(&state->cells, cell);
    if (index >= 0) {
        state->cells.cells[index].value = VgridLimit(&state->cells.cells[index], cell->value);
        InvalidateRect(grid, nullptr, FALSE);
    }
    return index;
}

int TQ2CTL_VgridCellCount(HWND grid) {
    VgridState* state = GridOf(grid);
    // An empty grid and a window that is no grid both give 0.
    return state ? state->cells.count : 0;
}

int TQ2CTL_VgridGetCell(HWND grid, int index, VgridCell* cell) {
    VgridState* state = GridOf(grid);
    if (!state || !cell || index < 0 || index >= state->cells.count) return 0;
    *cell = state->cells.cells[index];
    return 1;
}

int TQ2CTL_VgridSetValue(HWND grid, int index, float value) {
    VgridState* state = GridOf(grid);
    if (!state || !state->view || index < 0 || index >= state->cells.count) return 0;
    VgridCell* cell = &state->cells.cells[index];
    // Limited like a user's change but without VGRID_VALUE_CHANGED, so a value callback can set
    // other cells without setting off their callbacks. If the cell is visible, its drawing
    // callback still runs before this returns.
    cell->value = VgridLimit(cell, value);
    RedrawCell(grid, state, index);
    return 1;
}

float TQ2CTL_VgridZoom(HWND grid) {
    VgridState* state = GridOf(grid);
    // 0 stands for "not a grid", as a real zoom stays within 50 to 200 percent.
    return state && state->view ? state->view->zoom : 0.0f;
}

int TQ2CTL_VgridSetZoom(HWND grid, float zoom) {
    VgridState* state = GridOf(grid);
    return state && state->view ? Zoom(grid, state, zoom) : 0;
}

void TQ2CTL_VgridEnable(HWND grid, int zoomByClick, int panning) {
    VgridState* state = GridOf(grid);
    if (!state) return;
    // Takes effect at the next button press: a pan already under way goes on until its button is
    // released.
    state->zoomByClick = zoomByClick ? 1 : 0;
    state->panningEnabled = panning ? 1 : 0;
}

void TQ2CTL_VgridScroll(HWND grid, int* x, int* y) {
    // Both results are written even for a window that is no grid, as 0, so x and y must be valid
    // pointers.
    VgridState* state = GridOf(grid);
    *x = state && state->view ? state->view->scrollX : 0;
    *y = state && state->view ? state->view->scrollY : 0;
}

LRESULT CALLBACK VgridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GridOf recognises a grid by this function's address, so the class has to be registered with
    // it directly.
    return TQ2CTL_ControlProc(&kVgridKind, window, message, wParam, lParam);
}
