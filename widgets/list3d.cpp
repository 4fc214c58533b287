// The 3D list control.
#include "widgets/list3d.h"
#include <climits>
#include <cmath>
#include <cstring>
#include "widgets/class_names.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/logic/record_int.h"
#include "widgets/module.h"

namespace {

// Shows stacked pages of rows beside a label column, with each element drawn by the owner's
// callback. Input changes state->layout through the List3D functions, and Redraw then has the
// callback draw the whole picture into the compose bitmap; painting only copies that bitmap, so a
// changed layout stays invisible until Redraw runs. Calls to the owner share the one record in the
// state. The callback may destroy the list, in which case Redraw and the drawing functions return
// 0 and the caller must not touch the state again. Messages arrive through OwnMessage; the
// exported functions find the state through ListOf.
List3DState* StateOf(HWND window) { return TQ2CTL_ControlState<List3DState>(window); }

// The state of a window that is a 3D list; none for any other window.
List3DState* ListOf(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    char name[64];
    // The exported functions accept any handle, and slot 0 of another window class would hold
    // something else, so the class name is compared before the slot is read as a List3DState.
    if (!GetClassNameA(window, name, sizeof name) || std::strcmp(name, TQ2CTL_CLASS_3DLIST) != 0) return nullptr;
    return StateOf(window);
}

// Calls the owner; nothing (0) while the module is not alive.
int CallOwner(List3DState* state, int code) {
    if (!TQ2CTL_IsAlive() || !state->callback) return 0;
    // Only the LIST_ACTIVATE call makes use of the result, where 1 asks for a redraw; for the
    // other codes it is dropped.
    return state->callback(state->userData, code, &state->record);
}

void SetRect(ListDrawRecord* record, const List3DRect& rect) {
    record->left = rect.left;
    record->top = rect.top;
    record->right = rect.right;
    record->bottom = rect.bottom;
}

// Draws one element; 0 when the list went away during the call.
int DrawElement(HWND window, List3DState* state, const List3DRect& rect) {
    SetRect(&state->record, rect);
    CallOwner(state, LIST_DRAW);
    return TQ2CTL_StillThere(window, state);
}

// The elements onto dc: labels, then the pages from the front to the back,
// each clipped away from the ones behind it. 0 when the list went away.
int DrawElements(HWND window, List3DState* state, HDC dc) {
    const List3DLayout& l = state->layout;
    ListDrawRecord& record = state->record;
    record.dc = dc;
    record.current = l.current;
    const int rows = List3DShownRows(&l);
    // Page 0 with level 0 marks a label, and item 0 on a page marks its header; the callback can
    // tell the elements apart by these values.
    record.page = 0;
    record.level = 0;
    for (int row = 0; row < rows; ++row) {
        record.item = l.firstVisible + row;
        if (!DrawElement(window, state, List3DLabelRect(&l, row))) return 0;
    }
    HRGN clip = CreateRectRgn(0, 0, state->width, state->height);
    if (clip) SelectClipRgn(dc, clip);
    int alive = 1;
    // The highest position is the front: with 3 pages the positions run 2, 1, 0 and the callback
    // sees levels 3, 2, 1.
    for (int position = l.pageCount - 1; position >= 0 && alive; --position) {
        record.page = l.table[position].page;
        record.level = position + 1;
        record.item = 0;
        alive = DrawElement(window, state, List3DHeaderRect(&l, position));
        for (int row = 0; row < rows && alive; ++row) {
            record.item = l.firstVisible + row;
            alive = DrawElement(window, state, List3DRowRect(&l, position, row));
        }
        // Without a clip region the pages behind would paint over the front one, so in that case
        // only the front page is drawn.
        if (!alive || !clip) break;
        List3DRect page = List3DPageRect(&l, position);
        HRGN covered = CreateRectRgn(page.left, page.top, page.right, page.bottom);
        if (covered) {
            // SelectClipRgn works on a copy, so the region can be reduced here but must be
            // selected again to take effect. If the front page spans x 100 to 200, that part is
            // cut out and the next page can draw only outside it.
            CombineRgn(clip, clip, covered, RGN_DIFF);
            DeleteObject(covered);
            SelectClipRgn(dc, clip);
        }
    }
    SelectClipRgn(dc, nullptr);
    if (clip) DeleteObject(clip);
    // A destroyed list has no state left to write to; otherwise the device context is cleared,
    // since it ends with this redraw.
    if (alive) state->record.dc = nullptr;
    return alive;
}

// The whole picture anew into the compose bitmap, then code 6. 0 when the
// list went away meanwhile (its bitmaps are then deleted here).
int Redraw(HWND window, List3DState* state) {
    // Kept in locals because the callback may destroy the list, and the handles are then still
    // needed for the cleanup below.
    HBITMAP compose = state->compose, background = state->background;
    HDC windowDc = GetDC(window);
    HDC composeDc = CreateCompatibleDC(windowDc);
    HDC backgroundDc = CreateCompatibleDC(windowDc);
    int alive = 1;
    if (composeDc && backgroundDc) {
        HGDIOBJ oldCompose = SelectObject(composeDc, compose);
        HGDIOBJ oldBackground = SelectObject(backgroundDc, background);
        // The background goes first and wipes the previous picture, so whatever the callback
        // leaves unpainted shows the background.
        BitBlt(composeDc, 0, 0, state->width, state->height, backgroundDc, 0, 0, SRCCOPY);
        SelectObject(backgroundDc, oldBackground);
        // Tells OnDestroy to leave the bitmaps alone: compose is selected into a device context,
        // and a selected bitmap cannot be deleted.
        state->drawing = 1;
        alive = DrawElements(window, state, composeDc);
        if (alive) state->drawing = 0;
        SelectObject(composeDc, oldCompose);
    }
    if (composeDc) DeleteDC(composeDc);
    if (backgroundDc) DeleteDC(backgroundDc);
    ReleaseDC(window, windowDc);
    if (!alive) {
        // The destruction left the bitmaps to us: one of them was selected.
        DeleteObject(compose);
        DeleteObject(background);
        return 0;
    }
    InvalidateRect(window, nullptr, FALSE);
    state->record.item = state->layout.current;
    state->record.page = List3DFrontPage(&state->layout);
    state->record.current = state->layout.current;
    state->record.level = 0;
    CallOwner(state, LIST_REDRAWN);
    return TQ2CTL_StillThere(window, state);
}

// Codes 3, 4, 5, menu items and forwarded commands: front page and current
// item. 0 when the list went away.
int CallWithCurrent(HWND window, List3DState* state, int code) {
    ListDrawRecord& record = state->record;
    record.page = List3DFrontPage(&state->layout);
    record.item = state->layout.current;
    record.current = state->layout.current;
    record.level = 0;
    record.dc = nullptr;
    CallOwner(state, code);
    return TQ2CTL_StillThere(window, state);
}

// ---- Mouse ------------------------------------------------------------------------

void BeginHeaderDrag(List3DState* state, int x, int y) {
    int left, top, width, height;
    List3DDragStart(&state->layout, &left, &top, &width, &height);
    DragBegin(&state->drag, x, y, left, top, width, height);
}

void OnLeftDown(HWND window, List3DState* state, int x, int y) {
    if (!TQ2CTL_IsAlive()) return;
    if (GetFocus() != window && !TQ2CTL_TakeFocus(window, state)) return;
    int page = 0, item = 0;
    if (!List3DHitTest(&state->layout, x, y, &page, &item)) return;  // a miss does nothing
    // The page comes forward before anything else, so the steps below can take the clicked page as
    // the front one.
    int broughtForward = List3DBringToFront(&state->layout, page);
    if (broughtForward && !Redraw(window, state)) return;
    if (item == 0) {
        BeginHeaderDrag(state, x, y);
        return;
    }
    if (item == state->layout.current && !broughtForward) {
        // Only a click on the cursor of the page in front activates: the
        // click that brings a page forward shows it first.
        ListDrawRecord& record = state->record;
        record.item = item;
        record.page = page;
        record.current = state->layout.current;
        record.level = 0;
        record.dc = nullptr;
        int again = CallOwner(state, LIST_ACTIVATE);
        if (!TQ2CTL_StillThere(window, state)) return;
        if (again == 1) Redraw(window, state);
        return;
    }
    if (List3DSetCurrent(&state->layout, item)) Redraw(window, state);
}

void EndHeaderDrag(HWND window, List3DState* state) {
    // Both the button release and the loss of the mouse end up here, also when no header is being
    // dragged; then nothing happens.
    if (!DragIsActive(&state->drag)) return;
    DragEnd(&state->drag);
    List3DDropFront(&state->layout, state->drag.resultLeft);
    Redraw(window, state);
}

void OnRightDown(HWND window, List3DState* state, int x, int y) {
    // Ignored during a header drag, since bringing another page forward would change the front
    // page that the drop is about to move.
    if (DragIsActive(&state->drag)) return;
    int page = 0, item = 0;
    if (List3DHitTest(&state->layout, x, y, &page, &item)) {
        if (List3DBringToFront(&state->layout, page) && !Redraw(window, state)) return;
        if (item != 0 && List3DSetCurrent(&state->layout, item) && !Redraw(window, state)) return;
    }
    // A click beside the elements changes nothing but still opens the menu. The chosen item comes
    // back as WM_COMMAND and is handled in OnCommand.
    if (!state->menu) return;
    POINT point = {x, y};
    ClientToScreen(window, &point);
    TrackPopupMenu(state->menu, TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
}

// ---- Keys ---------------------------------------------------------------------------

void MoveBy(HWND window, List3DState* state, int n) {
    if (List3DMoveBy(&state->layout, n)) Redraw(window, state);
}

void OnKeyDown(HWND window, List3DState* state, WPARAM key, LPARAM lParam) {
    List3DLayout* l = &state->layout;
    switch (key) {
        case VK_BACK:
            List3DDefaultPages(l);
            Redraw(window, state);
            return;
        // DLGC_WANTALLKEYS in the kind takes these keys away from a dialog, so the list has to
        // pass them to the owner itself.
        case VK_TAB:
        case VK_ESCAPE: PostMessageA(state->owner, WM_KEYDOWN, key, lParam); return;
        case VK_RETURN:
        case VK_SPACE: {
            int x, y;
            // Enter and Space are played as a click on the point the layout names, so focus, hit
            // test and activation follow the same path as with the mouse.
            List3DActivationPoint(l, &x, &y);
            OnLeftDown(window, state, x, y);
            return;
        }
        case VK_PRIOR: MoveBy(window, state, -List3DPageDistance(l)); return;
        case VK_NEXT: MoveBy(window, state, List3DPageDistance(l)); return;
        // The full item count reaches the end from any position: from item 40 of 100, a move by
        // -100 aims at -60, and it is left to List3DMoveBy to stop at the first item.
        case VK_HOME: MoveBy(window, state, -l->itemCount); return;
        case VK_END: MoveBy(window, state, l->itemCount); return;
        case VK_UP: MoveBy(window, state, -1); return;
        case VK_DOWN: MoveBy(window, state, 1); return;
        case VK_LEFT:
            if (List3DNextHigherPage(l)) Redraw(window, state);
            return;
        case VK_RIGHT:
            if (List3DNextLowerPage(l)) Redraw(window, state);
            return;
        default: return;
    }
}

// CTRL+C, CTRL+X and CTRL+V arrive as the control characters 3, 24 and 22;
// any other character typed with CTRL goes to the owner as code 0.
void OnChar(HWND window, List3DState* state, WPARAM character) {
    switch (character) {
        case 3: CallWithCurrent(window, state, LIST_COPY); return;
        case 24: CallWithCurrent(window, state, LIST_CUT); return;
        case 22: CallWithCurrent(window, state, LIST_PASTE); return;
        default:
            // A negative key state means that the key is down. The owner learns only that some
            // CTRL character came, since the character itself is not passed on.
            if (GetKeyState(VK_CONTROL) < 0) CallWithCurrent(window, state, 0);
            return;
    }
}

// ---- Commands -------------------------------------------------------------------------

LRESULT OnCommand(HWND window, List3DState* state, WPARAM wParam, LPARAM lParam) {
    const int code = LOWORD(wParam);
    List3DLayout* l = &state->layout;
    switch (code) {
        // These codes stop here; without this line they would reach the owner through the default
        // branch.
        case 1: case 2: case 3: case 4: return 0;
        case LIST_CMD_DEFAULT_PAGES:
            List3DDefaultPages(l);
            Redraw(window, state);
            return 0;
        case LIST_CMD_FIRST: MoveBy(window, state, -l->itemCount); return 0;
        case LIST_CMD_LAST: MoveBy(window, state, l->itemCount); return 0;
        case LIST_CMD_DOWN: MoveBy(window, state, 1); return 0;
        case LIST_CMD_UP: MoveBy(window, state, -1); return 0;
        case LIST_CMD_SET_CURRENT: {
            // Any float may arrive here (NaN, 1e38): truncated and limited
            // first, so that only 1..itemCount is taken.
            float value = TQ2CTL_BitsFloat(static_cast<uint32_t>(lParam));
            int item = TQ2CTL_LimitedInt(value, 0, INT_MAX);
            // 7.9 has become 7 by now. -3.0 has become 0 and is refused here, and a number above
            // the count is refused too, not moved to the last item.
            if (item < 1 || item > l->itemCount) return 0;
            if (List3DSetCurrent(l, item)) Redraw(window, state);
            return 0;
        }
        // Items added with TQ2CTL_3DListAddMenuItem reach the owner here with their id as the
        // code, so an id must fit in 16 bits and differ from the codes handled above.
        default: CallWithCurrent(window, state, code); return 0;
    }
}

// ---- Life ----------------------------------------------------------------------------

HBITMAP Background(HWND window, const List3DState* state, HDC windowDc) {
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, state->width, state->height);
    if (!bitmap) return nullptr;
    HDC memory = CreateCompatibleDC(windowDc);
    if (!memory) {
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (state->picture) {
        TQ2CTL_DrawBitmapPart(memory, state->picture, 0, 0, state->pictureX, state->pictureY, state->width,
                              state->height);
    } else {
        // What the screen shows at the list's place now.
        HDC screen = GetDC(nullptr);
        // Copied once, at creation: the list looks transparent, but later changes behind it do not
        // show.
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        BitBlt(memory, 0, 0, state->width, state->height, screen, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    // A bitmap can be selected into only one device context at a time, so it is freed from this
    // one before Redraw selects it into its own.
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

void OnDestroy(HWND, ControlHeader* control) {
    List3DState* state = static_cast<List3DState*>(control);
    if (state->menu) DestroyMenu(state->menu);
    // While a redraw runs, one bitmap is selected into its device context:
    // the redraw deletes them when it finds the list gone.
    if (!state->drawing) {
        if (state->compose) DeleteObject(state->compose);
        if (state->background) DeleteObject(state->background);
    }
    state->menu = nullptr;
    state->compose = nullptr;
    state->background = nullptr;
}

int OnCreate(HWND window, ControlHeader* control, const CREATESTRUCTA*) {
    List3DState* state = static_cast<List3DState*>(control);
    state->drawing = 0;
    state->record.id = state->id;
    state->record.window = window;
    List3DLayout* l = &state->layout;
    int minX, minY, maxX, maxY;
    List3DDragBounds(l, &minX, &minY, &maxX, &maxY);
    DragInit(&state->drag, window, minX, minY, maxX, maxY);
    HDC windowDc = GetDC(window);
    state->background = Background(window, state, windowDc);
    state->compose = CreateCompatibleBitmap(windowDc, state->width, state->height);
    ReleaseDC(window, windowDc);
    state->menu = TQ2CTL_ListMenu();
    if (!state->background || !state->compose || !state->menu) return 0;
    // The first picture is drawn during creation, so the callback gets LIST_DRAW and LIST_REDRAWN
    // before TQ2CTL_Create3DList has returned the window. Until then it knows the list only by
    // record.window, which is therefore set above.
    return Redraw(window, state);
}

// The finished picture, and the focus mark over it.
void OnPaint(HWND, ControlHeader* control, HDC dc, int, int) {
    const List3DState* state = static_cast<List3DState*>(control);
    // The callback is not called here, so a repaint cannot destroy the list. The focus mark is not
    // part of the compose bitmap, so a focus change needs a repaint but no Redraw.
    TQ2CTL_DrawBitmap(dc, state->compose, 0, 0, state->width, state->height);
    if (state->focused) TQ2CTL_DrawFocusCorner(dc, 0, 0);
}

// Another window took the mouse: a header drag ends as at the release.
void OnInputLost(HWND window, ControlHeader* control) { EndHeaderDrag(window, static_cast<List3DState*>(control)); }

// The list's own messages; the common ones are answered before they come here.
LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    List3DState* state = static_cast<List3DState*>(control);
    // Signed, because a drag can take the pointer left of or above the list: 0xFFF6 is -10, not
    // 65526.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_LBUTTONDOWN: OnLeftDown(window, state, x, y); return 0;
        case WM_MOUSEMOVE:
            if (DragIsActive(&state->drag)) DragTrack(&state->drag, x, y);
            return 0;
        case WM_LBUTTONUP: EndHeaderDrag(window, state); return 0;
        case WM_RBUTTONDOWN: OnRightDown(window, state, x, y); return 0;
        case WM_KEYDOWN: OnKeyDown(window, state, wParam, lParam); return 0;
        case WM_CHAR: OnChar(window, state, wParam); return 0;
        case WM_COMMAND: return OnCommand(window, state, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const ControlKind k3DListKind = {sizeof(List3DState), OwnMessage, OnCreate, OnDestroy, OnInputLost, OnPaint,
                                 CONTROL_REDRAW_ON_FOCUS | CONTROL_FOCUS_ON_CLICK,
                                 DLGC_WANTALLKEYS | DLGC_WANTCHARS};

}  // namespace

// Serves the 2D list as well. The caller owns the menu and has to destroy it; both lists do so in
// OnDestroy.
HMENU TQ2CTL_ListMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuA(menu, MF_STRING, LIST_CMD_DEFAULT_PAGES, "Default Panel Position\t[BACKSPACE]");
    AppendMenuA(menu, MF_STRING, LIST_CMD_FIRST, "First line\t[HOME]");
    AppendMenuA(menu, MF_STRING, LIST_CMD_LAST, "Last line\t[End]");
    return menu;
}

HWND TQ2CTL_Create3DList(HWND owner, int id, StyleWord style, int x, int y, int width, int height, int itemCount,
                         int labelWidth, int headerHeight, int pageWidth, int rowHeight, HBITMAP picture,
                         int pictureX, int pictureY, int pageStep, int pageCount, TQ2CTL_ListCallback callback,
                         void* userData) {
    List3DState record;
    std::memset(&record, 0, sizeof record);
    record.width = width;  // the layout's
    record.height = height;
    record.style = style;
    List3DInit(&record.layout, width, height, itemCount, labelWidth, headerHeight, pageWidth, rowHeight, pageStep,
               pageCount);
    record.callback = callback;
    record.userData = userData;
    // The picture is read only while OnCreate copies the needed part into the background bitmap;
    // the list does not delete it.
    record.picture = picture;
    record.pictureX = pictureX;
    record.pictureY = pictureY;
    if (width <= 0 || height <= 0) return nullptr;
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_3DLIST, 0, owner, id, x, y, width, height, &record);
}

void TQ2CTL_3DListSelect(HWND list, int page, int item) {
    List3DState* state = ListOf(list);
    if (!state) return;
    // Page and item are both changed before the single redraw, which runs even if neither of them
    // was new.
    List3DBringToFront(&state->layout, page);
    List3DSetCurrent(&state->layout, item);
    Redraw(list, state);
}

void TQ2CTL_3DListRefresh(HWND list) {
    // This is the way to show changed data: an ordinary repaint would only copy the old compose
    // bitmap again.
    if (List3DState* state = ListOf(list)) Redraw(list, state);
}

void TQ2CTL_3DListAddMenuItem(HWND list, const char* text, int id) {
    List3DState* state = ListOf(list);
    if (!state || !state->menu) return;
    // No text means a separator, and the id is then ignored.
    if (text)
        AppendMenuA(state->menu, MF_STRING, static_cast<UINT_PTR>(id), text);
    else
        AppendMenuA(state->menu, MF_SEPARATOR, 0, nullptr);
}

LRESULT CALLBACK List3DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&k3DListKind, window, message, wParam, lParam);
}
