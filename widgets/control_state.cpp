/*
 * Carries a control from creation to release. The creation record travels through CreateWindowExA
 * to WM_CREATE, where it is copied to the heap and its address stored in window slot 0; later
 * messages fetch it from there until the release empties the slot. That slot also serves as the
 * proof of life: after a call that can run other code, the stored address is compared with the one
 * the caller still holds. Painting, capture and dialog helpers follow the same pattern of
 * acquiring, using and restoring in strict order.
 */
#include "widgets/control_state.h"
#include <cstdlib>
#include <cstring>
#include "widgets/module.h"

void TQ2CTL_ClearState(HWND window) { SetWindowLongPtrA(window, 0, 0); }

void* TQ2CTL_AttachState(HWND window, LPARAM createStruct, size_t size) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(createStruct);
    if (!create || !create->lpCreateParams || size == 0) return nullptr;
    void* state = std::malloc(size);
    if (!state) return nullptr;
    // Reads size bytes from the caller's record, so the record passed at creation must be at least
    // as large as the state type attached here.
    std::memcpy(state, create->lpCreateParams, size);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

void* TQ2CTL_GetState(HWND window) { return reinterpret_cast<void*>(GetWindowLongPtrA(window, 0)); }

int TQ2CTL_StillThere(HWND window, const void* state) { return TQ2CTL_StillThereAt(window, 0, state); }

int TQ2CTL_StillThereAt(HWND window, int slot, const void* state) {
    // The state pointer is compared but not dereferenced, so it may already have been freed. A
    // null state answers 0, although an emptied slot would compare equal to it.
    return state && IsWindow(window) &&
           reinterpret_cast<const void*>(GetWindowLongPtrA(window, slot)) == state;
}

void TQ2CTL_ReleaseState(HWND window) {
    void* state = TQ2CTL_GetState(window);
    if (!state) return;
    SetWindowLongPtrA(window, 0, 0);
    std::free(state);
}

HWND TQ2CTL_CreateControl(const char* className, HWND owner, int id, int x, int y, int width,
                          int height, const void* record) {
    // For a child window the menu argument carries the child id, hence the casts.
    HWND control = CreateWindowExA(0, className, "", TQ2CTL_CONTROL_STYLES, x, y, width, height, owner,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   TQ2CTL_ModuleInstance(), const_cast<void*>(record));
    if (control) {
        ShowWindow(control, SW_SHOW);
        UpdateWindow(control);
    }
    return control;
}

int TQ2CTL_NotifyStillThere(HWND window, const void* state, const NotifyTarget* target,
                            uint32_t code, float value) {
    TQ2CTL_Notify(target, code, value);
    return TQ2CTL_StillThere(window, state);
}

int TQ2CTL_TakeFocus(HWND window, const void* state) {
    SetFocus(window);
    return TQ2CTL_StillThere(window, state);
}

HWND TQ2CTL_BeginCapture(HWND window) { return SetCapture(window); }

void TQ2CTL_EndCapture(HWND window, HWND previous) {
    // ReleaseCapture drops the capture whichever window of the thread holds it, so the test keeps
    // another window's capture intact.
    if (GetCapture() == window) ReleaseCapture();
    // When the window already held the capture at the start, previous is the window itself, and
    // giving it back would capture the mouse again.
    if (previous && previous != window && IsWindow(previous)) SetCapture(previous);
}

void TQ2CTL_StartTimer(HWND window, UINT_PTR id, UINT periodMs, UINT_PTR* timer) {
    *timer = SetTimer(window, id, periodMs, nullptr);
}

void TQ2CTL_StopTimer(HWND window, UINT_PTR id, UINT_PTR* timer) {
    // *timer serves as a running flag; a timer tied to a window is killed by the id it was started
    // with.
    if (*timer) KillTimer(window, id);
    *timer = 0;
}

TQ2CTL_OffscreenPaint::TQ2CTL_OffscreenPaint(HWND window)
    : dc(nullptr), width(0), height(0), window_(window), windowDc_(nullptr), bitmap_(nullptr),
      oldBitmap_(nullptr) {
    std::memset(&paint_, 0, sizeof paint_);
    windowDc_ = BeginPaint(window, &paint_);
    // Until the memory bitmap is ready dc is the window's own, so an early return still leaves
    // something to draw on. Those returns also leave bitmap_ null, which tells the destructor to
    // skip the copy.
    dc = windowDc_;
    if (!windowDc_) return;
    RECT client;
    if (!GetClientRect(window, &client)) return;
    width = client.right - client.left;
    height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(windowDc_);
    if (!memory) return;
    // Made from the window's context: a fresh memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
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
        BitBlt(windowDc_, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        // The bitmap has to be out of the context before DeleteObject, which fails on a selected
        // bitmap.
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
    // For a control at (30, 20) in its parent the origin becomes (-30, -20), so what the parent
    // paints at (30, 20) lands at (0, 0). The old origin is kept to be put back afterwards.
    if (!SetViewportOrgEx(dc, -origin.x, -origin.y, &previous)) return;
    SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

namespace {

enum { TEMPLATE_SIZE = 1024 };

// A zero-filled template with only the style word set; none on failure.
HGLOBAL MakeTemplate(DWORD style) {
    // The zeroed bytes after the DLGTEMPLATE header read as no menu, the standard dialog class and
    // an empty title.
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
        // Returns after the dialog has ended, so the template stays locked for the whole modal
        // loop.
        result = DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                         procedure, parameter);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return result;
}
