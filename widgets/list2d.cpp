// The 2D list control.
#include "widgets/list2d.h"
#include <cstring>
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/module.h"

namespace {


// Shows a column of rows that the owner's callback draws, and keeps the selection and the scroll
// position in step with mouse, keys, commands and scroll bar. The List2D functions do the
// arithmetic on state->view; the handlers here apply it, then repaint, set the scroll bar and tell
// the owner. Calls to the owner pass through CallOwner and share the one record in the state,
// filled in before each call. The callback may destroy the list, so the state is touched
// afterwards only when TQ2CTL_StillThere confirms it.
int CallOwner(List2DState* state, int code) {
    if (!TQ2CTL_IsAlive() || !state->callback) return 0;
    return state->callback(state->userData, code, &state->record);
}

void UpdateScrollBar(HWND window, const List2DState* state) {
    SetScrollPos(window, SB_VERT, List2DScrollPosition(&state->view), TRUE);
}

// The owner hears of the selection (item = its start). 0 when the list went away.
int TellSelection(HWND window, List2DState* state) {
    state->record.item = state->view.selectionStart;
    state->record.selected = 1;
    state->record.y = 0;
    state->record.dc = nullptr;
    CallOwner(state, LIST_SELECTED);
    return TQ2CTL_StillThere(window, state);
}

void OnPaint(HWND window, ControlHeader* control, HDC dc, int width, int height) {
    List2DState* state = static_cast<List2DState*>(control);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    if (!TQ2CTL_IsAlive()) return;
    RowDrawRecord& record = state->record;
    record.dc = dc;
    // Runs one row past visibleRows: with 5 visible rows the callback is asked for 6, which covers
    // a row cut off by the lower edge.
    for (int row = 0; row <= state->view.visibleRows; ++row) {
        record.item = state->view.firstVisible + row;
        record.y = row * state->view.rowHeight;
        record.selected = List2DIsSelected(&state->view, record.item);
        CallOwner(state, LIST_DRAW);
        // The record is part of the state, so once a callback has destroyed the list, neither it
        // nor the view may be read for the next row.
        if (!TQ2CTL_StillThere(window, state)) return;
        if (state->view.rowHeight <= 0) break;
    }
    // The device context belongs to this painting only; once cleared, it cannot be used by the
    // callback at LIST_REDRAWN or later.
    record.dc = nullptr;
    record.item = state->view.selectionStart;
    CallOwner(state, LIST_REDRAWN);
}

void OnLeftDown(HWND window, List2DState* state, WPARAM keys, int y) {
    if (GetFocus() != window && !TQ2CTL_TakeFocus(window, state)) return;
    int item = List2DItemAt(&state->view, y);
    int tell = (keys & (MK_SHIFT | MK_CONTROL)) ? List2DExtend(&state->view, item) : List2DClick(&state->view, item);
    InvalidateRect(window, nullptr, FALSE);
    if (tell) TellSelection(window, state);
}

// After a key move: repaint, the bar follows, the owner hears of it.
void Moved(HWND window, List2DState* state) {
    // The owner is told last, because its callback may destroy the list, and the repaint and the
    // scroll bar need it alive.
    InvalidateRect(window, nullptr, FALSE);
    UpdateScrollBar(window, state);
    TellSelection(window, state);
}

void MoveTo(HWND window, List2DState* state, int item) {
    if (List2DMoveTo(&state->view, item)) Moved(window, state);
}

void MoveBy(HWND window, List2DState* state, int n) {
    if (List2DMoveBy(&state->view, n)) Moved(window, state);
}

void OnKeyDown(HWND window, List2DState* state, WPARAM key, LPARAM lParam) {
    switch (key) {
        case VK_TAB:
        case VK_ESCAPE: PostMessageA(state->owner, WM_KEYDOWN, key, lParam); return;
        case VK_PRIOR: MoveBy(window, state, -List2DPageDistance(&state->view)); return;
        case VK_NEXT: MoveBy(window, state, List2DPageDistance(&state->view)); return;
        case VK_HOME: MoveTo(window, state, 1); return;
        case VK_END: MoveTo(window, state, state->view.itemCount); return;
        case VK_UP: MoveBy(window, state, -1); return;
        case VK_DOWN: MoveBy(window, state, 1); return;
        default: return;
    }
}

void OnScroll(HWND window, List2DState* state, WPARAM wParam) {
    List2DScroll action;
    // For the thumb actions this is a position on the bar's fixed scale of 0 to
    // kList2DScrollRange, not an item number; List2DScrolledFirst converts it.
    int position = HIWORD(wParam);
    switch (LOWORD(wParam)) {
        case SB_LINEUP: action = kList2DLineUp; break;
        case SB_LINEDOWN: action = kList2DLineDown; break;
        case SB_PAGEUP: action = kList2DPageUp; break;
        case SB_PAGEDOWN: action = kList2DPageDown; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: action = kList2DThumb; break;
        case SB_TOP: action = kList2DTop; break;
        case SB_BOTTOM: action = kList2DBottom; break;
        default: return;
    }
    int first = List2DScrolledFirst(&state->view, action, position);
    int old = state->view.firstVisible;
    if (first == old) return;
    // Stored before the window is scrolled, so that the paint of the uncovered strip already
    // starts from the new first row.
    state->view.firstVisible = first;
    // Going from first row 10 to 13 with rows of 16 pixels gives (10 - 13) * 16 = -48: the picture
    // moves up by 48 and only the strip uncovered at the bottom is painted. The 64-bit product
    // keeps a long jump in a huge list from overflowing; beyond 32767 pixels the whole list is
    // repainted.
    int64_t shift = static_cast<int64_t>(old - first) * state->view.rowHeight;
    if (shift > 32767 || shift < -32767)
        InvalidateRect(window, nullptr, FALSE);
    else
        ScrollWindowEx(window, 0, static_cast<int>(shift), nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    UpdateScrollBar(window, state);
}

LRESULT OnCommand(HWND window, List2DState* state, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case LIST_CMD_FIRST: MoveTo(window, state, 1); return 0;
        case LIST_CMD_LAST: MoveTo(window, state, state->view.itemCount); return 0;
        case LIST_CMD_DOWN: MoveBy(window, state, 1); return 0;
        case LIST_CMD_UP: MoveBy(window, state, -1); return 0;
        default: return 0;
    }
}

void OnSize(HWND window, List2DState* state) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    state->x = rect.left;
    state->y = rect.top;
    RECT client;
    GetClientRect(window, &client);
    state->width = client.right;
    state->height = client.bottom;
    List2DResize(&state->view, client.bottom);
}

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA* create) {
    List2DState* state = static_cast<List2DState*>(control);
    // For a child window the menu handle in the creation data is the control id; it is cut to 16
    // bits, so 70000 would become 4464.
    state->id = static_cast<uint16_t>(reinterpret_cast<INT_PTR>(create->hMenu));
    state->record.id = state->id;
    state->record.window = window;
    List2DInit(&state->view, state->view.itemCount, state->view.rowHeight, 0);
    // Gives the view its client height, which must be known before UpdateScrollBar works out the
    // position.
    OnSize(window, state);
    state->menu = TQ2CTL_ListMenu();  // the 3D list's, never shown
    if (!state->menu) return 0;
    SetScrollRange(window, SB_VERT, 0, kList2DScrollRange, FALSE);
    UpdateScrollBar(window, state);
    return 1;
}

void OnDestroy(HWND, ControlHeader* control) {
    List2DState* state = static_cast<List2DState*>(control);
    if (state->menu) DestroyMenu(state->menu);
    state->menu = nullptr;
}

// The list's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    List2DState* state = static_cast<List2DState*>(control);
    switch (message) {
        case WM_LBUTTONDOWN: OnLeftDown(window, state, wParam, static_cast<short>(HIWORD(lParam))); return 0;
        case WM_KEYDOWN: OnKeyDown(window, state, wParam, lParam); return 0;
        case WM_VSCROLL: OnScroll(window, state, wParam); return 0;
        case WM_SIZE: OnSize(window, state); break;
        case WM_COMMAND: return OnCommand(window, state, wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// There is no input-lost handler, because no handler here captures the mouse. DLGC_WANTARROWS
// makes a dialog leave the arrow keys to the list instead of moving the focus with them.
const ControlKind k2DListKind = {sizeof(List2DState), OwnMessage, OnCreate, OnDestroy, nullptr, OnPaint, 0, DLGC_WANTARROWS};

}  // namespace

HWND TQ2CTL_Create2DList(HWND owner, int id, StyleWord style, int x, int y, int width, int height, int itemCount,
                         int rowHeight, TQ2CTL_RowCallback callback, void* userData) {
    List2DState record;
    std::memset(&record, 0, sizeof record);
    record.style = style;
    // Count and row height travel in the view itself; OnCreate reads them there and sets up the
    // rest from them.
    record.view.itemCount = itemCount;
    record.view.rowHeight = rowHeight;
    record.callback = callback;
    record.userData = userData;
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_2DLIST, WS_VSCROLL, owner, id, x, y, width, height, &record);
}

LRESULT CALLBACK List2DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&k2DListKind, window, message, wParam, lParam);
}
