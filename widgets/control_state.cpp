/*
 * Carries a control from creation to destruction around one heap record whose address sits in
 * window slot 0. TQ2CTL_ControlProc offers a message to CommonMessage first; what that leaves goes
 * to the kind's own function, or to DefWindowProcA while the slot is empty. OnCreate fills the
 * slot and OnDestroy empties it, and code that has called out compares the slot with its pointer
 * before using the record again. The paint, capture, timer and dialog helpers do not depend on the
 * slot.
 */
#include "widgets/control_state.h"
#include <cstdlib>
#include <cstring>
#include "widgets/drawing.h"
#include "widgets/module.h"

// Frees nothing: on a window that already holds its copy this would lose the only pointer to it.
void TQ2CTL_ClearState(HWND window) { SetWindowLongPtrA(window, 0, 0); }

void* TQ2CTL_AttachState(HWND window, LPARAM createStruct, size_t size) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(createStruct);
    if (!create || !create->lpCreateParams || size == 0) return nullptr;
    void* state = std::malloc(size);
    if (!state) return nullptr;
    // A bytewise copy: pointers inside the record are copied as pointers, so what they point to
    // must outlive the control.
    std::memcpy(state, create->lpCreateParams, size);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

void* TQ2CTL_GetState(HWND window) { return reinterpret_cast<void*>(GetWindowLongPtrA(window, 0)); }

int TQ2CTL_StillThere(HWND window, const void* state) { return TQ2CTL_StillThereAt(window, 0, state); }

// Compares addresses only and does not read through `state`, so the pointer may already be freed.
// The null test comes first because an emptied slot reads 0 and would otherwise match a null
// state.
int TQ2CTL_StillThereAt(HWND window, int slot, const void* state) {
    return state && IsWindow(window) &&
           reinterpret_cast<const void*>(GetWindowLongPtrA(window, slot)) == state;
}

void TQ2CTL_ReleaseState(HWND window) {
    void* state = TQ2CTL_GetState(window);
    if (!state) return;
    SetWindowLongPtrA(window, 0, 0);
    std::free(state);
}

namespace {

HWND CreateChild(const char* className, DWORD moreStyles, HWND owner, int id, int x, int y, int width, int height,
                 const void* record) {
    // For a child window the menu argument carries the child id. WM_CREATE runs inside this call,
    // and its -1 comes back here as a null handle.
    HWND control = CreateWindowExA(0, className, "", TQ2CTL_CONTROL_STYLES | moreStyles, x, y, width, height, owner,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   TQ2CTL_ModuleInstance(), const_cast<void*>(record));
    if (control) {
        ShowWindow(control, SW_SHOW);
        UpdateWindow(control);
    }
    return control;
}

}  // namespace

HWND TQ2CTL_CreateControl(const char* className, HWND owner, int id, int x, int y, int width,
                          int height, const void* record) {
    return CreateChild(className, 0, owner, id, x, y, width, height, record);
}

HWND TQ2CTL_BuildControl(const char* className, DWORD moreStyles, HWND owner, int id, int x, int y, int width,
                         int height, ControlHeader* record) {
    // The header must be complete before CreateChild, because WM_CREATE copies the record during
    // the call; a later write would reach only the caller's record.
    record->owner = owner;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    // The header keeps the low 16 bits while the window gets the whole int: 70000 would be stored
    // as 4464, so ids belong in 0 to 65535.
    record->id = static_cast<uint16_t>(id);
    return CreateChild(className, moreStyles, owner, id, x, y, width, height, record);
}

// ---- The common life ----------------------------------------------------------

namespace {

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

ControlHeader* HeaderOf(HWND window) { return static_cast<ControlHeader*>(TQ2CTL_GetState(window)); }

LRESULT OnCreate(const ControlKind* kind, HWND window, LPARAM lParam) {
    ControlHeader* control = static_cast<ControlHeader*>(TQ2CTL_AttachState(window, lParam, kind->stateSize));
    if (!control) return -1;
    // Set before `start` runs, so that it finds a finished header; whatever the builder's record
    // held in these three fields is overwritten.
    control->self = window;
    control->enabled = 1;
    control->focused = 0;
    if (!kind->start || kind->start(window, control, reinterpret_cast<const CREATESTRUCTA*>(lParam))) return 0;
    // The start may have run the owner's code, which may have destroyed the control.
    if (TQ2CTL_StillThere(window, control)) {
        // `stop` needs the record, so it runs before the release. The slot is then empty, and the
        // destroy messages that follow the -1 do not run `stop` a second time.
        if (kind->stop) kind->stop(window, control);
        TQ2CTL_ReleaseState(window);
    }
    return -1;
}

void OnDestroy(const ControlKind* kind, HWND window) {
    ControlHeader* control = HeaderOf(window);
    // WM_DESTROY and WM_NCDESTROY both come here; the second finds the slot empty, which keeps
    // `stop` to one run.
    if (!control) return;
    if (kind->stop) kind->stop(window, control);
    TQ2CTL_ReleaseState(window);      // the slot is empty before the capture goes,
    TQ2CTL_EndCapture(window, nullptr);  // so the capture change finds no state
}

void OnPaint(const ControlKind* kind, HWND window, ControlHeader* control) {
    // Constructed even when the kind has no paint function: BeginPaint and EndPaint validate the
    // window, without which Windows would keep sending WM_PAINT. The finished picture reaches the
    // window when this object leaves scope.
    TQ2CTL_OffscreenPaint paint(window);
    if (paint.dc && kind->paint) kind->paint(window, control, paint.dc, paint.width, paint.height);
}

void OnFocus(const ControlKind* kind, HWND window, ControlHeader* control, int focused) {
    if (control->focused == focused) return;
    control->focused = focused;
    if (kind->flags & CONTROL_REDRAW_ON_FOCUS) Repaint(window);
}

// A disabled control takes no drag or press: what runs ends first.
void SetEnabled(const ControlKind* kind, HWND window, ControlHeader* control, int enabled) {
    // Both sides are 0 or 1. A repeated command stops here, so it neither ends a running drag nor
    // repaints.
    if (control->enabled == enabled) return;
    if (!enabled && kind->endInput) {
        kind->endInput(window, control);
        // `enabled` is still 1 while endInput runs and changes only after this check, since
        // endInput may have led to the record being freed.
        if (!TQ2CTL_StillThere(window, control)) return;
    }
    control->enabled = enabled;
    Repaint(window);
}

int IsEnableCommand(const ControlKind* kind, UINT message, WPARAM wParam) {
    if (message != WM_COMMAND || !(kind->flags & CONTROL_ENABLE_COMMANDS)) return 0;
    return LOWORD(wParam) == TQ2CTL_CMD_ENABLE || LOWORD(wParam) == TQ2CTL_CMD_DISABLE;
}

// The common messages: 1 when answered (*result is the answer); 0 for the
// control or the default processing, also after WM_NCCREATE, WM_DESTROY and
// WM_MOUSEACTIVATE, whose default processing is still to run.
int CommonMessage(const ControlKind* kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT* result) {
    *result = 0;
    // At WM_NCCREATE the slot is not cleared yet and this may be a stray value; the first switch
    // does not use the pointer and returns for that message.
    ControlHeader* control = HeaderOf(window);
    switch (message) {
        case WM_NCCREATE:
            TQ2CTL_ClearState(window);  // the slot may hold anything before
            return 0;
        case WM_CREATE:
            *result = OnCreate(kind, window, lParam);
            return 1;
        case WM_DESTROY:
        case WM_NCDESTROY:  // for a creation that failed half-way
            OnDestroy(kind, window);
            return 0;
        case WM_CLOSE:
            // WM_DESTROY is handled inside this call, so `control` points to freed memory
            // afterwards and must not be used.
            DestroyWindow(window);
            return 1;
        case WM_ERASEBKGND:
            *result = 1;  // the paint draws over what is there
            return 1;
        case WM_MOUSEACTIVATE:
            if (kind->flags & CONTROL_FOCUS_ON_CLICK) SetFocus(window);
            return 0;
        case WM_GETDLGCODE:
            *result = kind->dialogCode;
            // With a code of 0 the message is passed on, so the kind's own function may still
            // answer it.
            return kind->dialogCode != 0;
    }
    if (!control) return 0;  // before WM_CREATE and after WM_DESTROY: the default processing
    switch (message) {
        case WM_PAINT:
            OnPaint(kind, window, control);
            return 1;
        // A plain release arrives with lParam 0 and counts as taken too, so endInput can be called
        // when no drag is running and has to cope with that.
        case WM_CAPTURECHANGED:
            // Another window took the mouse: a drag ends as with the button.
            if (kind->endInput && TQ2CTL_CaptureTaken(window, lParam)) kind->endInput(window, control);
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocus(kind, window, control, message == WM_SETFOCUS);
            return 1;
    }
    if (!IsEnableCommand(kind, message, wParam)) return 0;
    SetEnabled(kind, window, control, LOWORD(wParam) == TQ2CTL_CMD_ENABLE);
    return 1;
}

}  // namespace

LRESULT TQ2CTL_ControlProc(const ControlKind* kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (CommonMessage(kind, window, message, wParam, lParam, &answer)) return answer;
    // Read again instead of being handed over by CommonMessage: the SetFocus at WM_MOUSEACTIVATE,
    // for one, may have destroyed the window and freed the record.
    ControlHeader* control = HeaderOf(window);
    if (!control || !kind->own) return DefWindowProcA(window, message, wParam, lParam);
    return kind->own(window, control, message, wParam, lParam);
}

int TQ2CTL_NotifyStillThere(HWND window, const void* state, const NotifyTarget* target,
                            uint32_t code, float value) {
    TQ2CTL_Notify(target, code, value);
    return TQ2CTL_StillThere(window, state);
}

int TQ2CTL_TakeFocus(HWND window, const void* state) {
    // The focus messages are handled before SetFocus returns, so the owner or the window losing
    // the focus may run code here.
    SetFocus(window);
    return TQ2CTL_StillThere(window, state);
}

HWND TQ2CTL_BeginCapture(HWND window) { return SetCapture(window); }

void TQ2CTL_EndCapture(HWND window, HWND previous) {
    if (GetCapture() == window) ReleaseCapture();
    // BeginCapture answers the window itself when it already had the capture; without the second
    // test the capture just released would be taken again.
    if (previous && previous != window && IsWindow(previous)) SetCapture(previous);
}

void TQ2CTL_StartTimer(HWND window, UINT_PTR id, UINT periodMs, UINT_PTR* timer) {
    *timer = SetTimer(window, id, periodMs, nullptr);
}

void TQ2CTL_StopTimer(HWND window, UINT_PTR id, UINT_PTR* timer) {
    // The timer belongs to the window and is killed by its id; *timer serves only as the sign that
    // it runs, so a second stop does nothing.
    if (*timer) KillTimer(window, id);
    *timer = 0;
}

TQ2CTL_OffscreenPaint::TQ2CTL_OffscreenPaint(HWND window)
    : dc(nullptr), width(0), height(0), window_(window), windowDc_(nullptr), bitmap_(nullptr),
      oldBitmap_(nullptr) {
    // The destructor passes this structure to EndPaint even after a failed BeginPaint, so it must
    // not hold stray bytes.
    std::memset(&paint_, 0, sizeof paint_);
    windowDc_ = BeginPaint(window, &paint_);
    dc = windowDc_;
    if (!windowDc_) return;
    RECT client;
    if (!GetClientRect(window, &client)) return;
    width = client.right - client.left;
    height = client.bottom - client.top;
    // From here on an early return leaves `dc` as the window's own and bitmap_ null, which tells
    // the destructor that there is nothing to copy or free.
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(windowDc_);
    if (!memory) return;
    // Made from the window's DC: a new memory DC holds a 1 x 1 monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(windowDc_, width, height);
    if (!bitmap_) {
        DeleteDC(memory);
        return;
    }
    oldBitmap_ = SelectObject(memory, bitmap_);
    dc = memory;
}

TQ2CTL_OffscreenPaint::~TQ2CTL_OffscreenPaint() {
    if (bitmap_) {
        // Must come before EndPaint, which ends the use of windowDc_. The old bitmap is then
        // selected back so that ours is free to be deleted.
        BitBlt(windowDc_, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(dc, oldBitmap_);
        DeleteDC(dc);
        DeleteObject(bitmap_);
    }
    EndPaint(window_, &paint_);
}

void TQ2CTL_DrawParentBackground(HWND window, HDC dc) {
    HWND parent = GetParent(window);
    if (!parent || !dc) return;
    POINT origin = {0, 0};
    MapWindowPoints(window, parent, &origin, 1);
    POINT previous;
    // For a control whose client area starts at (40, 25) in the parent, the origin becomes (-40,
    // -25), and the parent's pixel (40, 25) lands at (0, 0).
    if (!SetViewportOrgEx(dc, -origin.x, -origin.y, &previous)) return;
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

TQ2CTL_DialogPaint::TQ2CTL_DialogPaint(HWND dialog) : dc(nullptr), dialog_(dialog) {
    std::memset(&paint_, 0, sizeof paint_);
    dc = BeginPaint(dialog, &paint_);
}

TQ2CTL_DialogPaint::~TQ2CTL_DialogPaint() { EndPaint(dialog_, &paint_); }

INT_PTR TQ2CTL_EraseDialogBackground(HWND dialog, HDC dc) {
    TQ2CTL_TileBitmap(dialog, dc, 0, 0, TQ2CTL_GetBitmap(TQ2CTL_BMP_TEXTURE));
    // A dialog procedure's return value only says that the message was handled; the result that
    // the sender sees is taken from DWLP_MSGRESULT.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
    return TRUE;
}

namespace {

// Must exceed sizeof(DLGTEMPLATE): the menu, class and title follow the structure, and a zero word
// there means none, the standard class and no title.
enum { TEMPLATE_SIZE = 1024 };

// A zero-filled template with only the style word set; none on failure.
HGLOBAL MakeTemplate(DWORD style) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TEMPLATE_SIZE);
    if (!block) return nullptr;
    DLGTEMPLATE* dialog = static_cast<DLGTEMPLATE*>(GlobalLock(block));
    if (!dialog) {
        GlobalFree(block);
        return nullptr;
    }
    dialog->style = style;
    GlobalUnlock(block);
    return block;
}

}  // namespace

// WM_INITDIALOG reaches `procedure` with `parameter` before this returns. As the template gives
// size 0, the procedure has to size the window itself.
HWND TQ2CTL_CreateTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter) {
    HGLOBAL block = MakeTemplate(style);
    if (!block) return nullptr;
    HWND dialog = nullptr;
    if (const void* dialogTemplate = GlobalLock(block)) {
        dialog = CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                            procedure, parameter);
        GlobalUnlock(block);
    }
    GlobalFree(block);  // the dialog keeps nothing of its template
    return dialog;
}

INT_PTR TQ2CTL_RunTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter) {
    HGLOBAL block = MakeTemplate(style);
    if (!block) return -1;
    INT_PTR result = -1;
    if (const void* dialogTemplate = GlobalLock(block)) {
        // Returns only when the dialog has ended, so the template stays locked for its whole run.
        // A procedure that ends with -1 cannot be told from a failure.
        result = DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                         procedure, parameter);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return result;
}
