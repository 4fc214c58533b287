// The skeleton every control of the library is built on: its state record in
// window slot 0, the builder that creates, shows and updates it, the checks
// after a call-out, mouse capture, timers, flicker-free painting and dialog
// templates. User-interface thread.
//
// A control's state derives from ControlHeader (the fields every control
// has). Its window procedure is TQ2CTL_ControlProc with a ControlKind, the
// table of what the control adds to the common life; the kind's `own`
// function holds only what is the control's own:
//
//   LRESULT OwnMessage(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
//       KnobState* state = static_cast<KnobState*>(control);
//       switch (message) { case WM_KEYDOWN: OnKeyDown(window, state, wParam); return 0; ... }
//       return DefWindowProcA(window, message, wParam, lParam);
//   }
//   const ControlKind kKnobKind = {sizeof(KnobState), OwnMessage, OnCreate, OnDestroy, EndDrag, OnPaint, ...};
//
//   LRESULT CALLBACK KnobWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
//       return TQ2CTL_ControlProc(&kKnobKind, window, message, wParam, lParam);
//   }
//
//   HWND TQ2CTL_CreateKnob(HWND owner, int id, int x, int y, ...) {
//       KnobState record = {};  ... fill what is the knob's own ...
//       return TQ2CTL_BuildControl(TQ2CTL_CLASS_ROTATIF, 0, owner, id, x, y, width, height, &record);
//   }
//
// After anything that may run the owner's code or a message loop (a
// notification, SetFocus, TrackPopupMenu, the edit box, a value dialog, a
// message box, a file dialog) the window may be gone: test
// TQ2CTL_StillThere(window, state) before touching the state again; a
// notification goes through TQ2CTL_NotifyStillThere, which does both.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "widgets/protocol.h"

// ---- The state in window slot 0 ----------------------------------------------

// What every control's state begins with. The builder fills owner, place,
// size and id; WM_CREATE sets self, enabled (1) and focused (0).
struct ControlHeader {
    HWND owner;
    HWND self;
    int32_t x, y;           // in the owner's client area, as built
    int32_t width, height;
    uint16_t id;            // the child id
    int32_t enabled;        // 0: drawn disabled, takes no input
    int32_t focused;        // 1 while the control has the keyboard focus
};

// WM_NCCREATE: no state yet (the slot may hold anything before).
void TQ2CTL_ClearState(HWND window);
// WM_CREATE: a heap copy of the size-byte record passed to CreateWindowExA
// (CREATESTRUCTA::lpCreateParams, from lParam) goes into slot 0. Returns the
// copy; none when there is no record or no memory (WM_CREATE then answers -1
// and the window is not created).
void* TQ2CTL_AttachState(HWND window, LPARAM createStruct, size_t size);
// The state in slot 0, none before WM_CREATE and after the release.
void* TQ2CTL_GetState(HWND window);
// 1 when the window still exists and still holds this very state: the check
// after every call that may have run the owner's code or a message loop.
int TQ2CTL_StillThere(HWND window, const void* state);
// The same for a state kept at another window slot (a dialog's DWLP_USER).
int TQ2CTL_StillThereAt(HWND window, int slot, const void* state);
// WM_DESTROY (and WM_NCDESTROY, for a creation that failed half-way): empties
// the slot first, so messages sent during the clean-up find no state, and then
// frees the copy. A second call does nothing.
void TQ2CTL_ReleaseState(HWND window);

template <typename State>
State* TQ2CTL_ControlState(HWND window) {
    return static_cast<State*>(TQ2CTL_GetState(window));
}
template <typename State>
State* TQ2CTL_AttachCreateRecord(HWND window, LPARAM createStruct) {
    static_assert(std::is_trivially_copyable<State>::value, "a control state is a plain record");
    return static_cast<State*>(TQ2CTL_AttachState(window, createStruct, sizeof(State)));
}

// ---- The common life of a control ---------------------------------------------

// Flags of a control kind.
enum : uint32_t {
    CONTROL_REDRAW_ON_FOCUS = 1u,    // the focus mark is drawn: a focus change repaints
    CONTROL_FOCUS_ON_CLICK = 2u,     // WM_MOUSEACTIVATE takes the keyboard focus
    CONTROL_ENABLE_COMMANDS = 4u,    // TQ2CTL_CMD_ENABLE and _DISABLE switch `enabled`
};

// What a control adds to the common life; any function may be none.
struct ControlKind {
    size_t stateSize;  // sizeof the control's state
    // Every message the common code leaves to the control, while its state
    // exists; DefWindowProcA for what the control does not handle itself.
    LRESULT (*own)(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam);
    // WM_CREATE, once the record is the state: the control's own start. 0
    // fails the creation (what it made is freed by `stop`, when the control
    // is still there).
    int (*start)(HWND window, ControlHeader* control, const CREATESTRUCTA* create);
    // WM_DESTROY: frees what the control holds. The state goes afterwards,
    // and then the mouse capture.
    void (*stop)(HWND window, ControlHeader* control);
    // Another window took the mouse, or the control is disabled: a drag or a
    // press ends. It may call out: the common code checks afterwards.
    void (*endInput)(HWND window, ControlHeader* control);
    // WM_PAINT onto the off-screen bitmap (width x height, every pixel to draw).
    void (*paint)(HWND window, ControlHeader* control, HDC dc, int width, int height);
    uint32_t flags;     // CONTROL_...
    LRESULT dialogCode; // WM_GETDLGCODE's answer; 0: the default
};

// A control's window procedure. It answers what every control handles alike:
// WM_NCCREATE (no state yet), WM_CREATE, WM_DESTROY and WM_NCDESTROY,
// WM_CLOSE, WM_ERASEBKGND (the paint covers all), WM_PAINT, WM_CAPTURECHANGED,
// WM_SETFOCUS and WM_KILLFOCUS, WM_MOUSEACTIVATE, WM_GETDLGCODE and the enable
// commands; any other message goes to the kind's `own` while the state
// exists, and to the default processing before WM_CREATE and after WM_DESTROY.
LRESULT TQ2CTL_ControlProc(const ControlKind* kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Building a control ---------------------------------------------------------

enum : DWORD { TQ2CTL_CONTROL_STYLES = WS_CHILD | WS_VISIBLE | WS_TABSTOP };

// Creates a child of the library's class with child id `id`, the window styles
// TQ2CTL_CONTROL_STYLES and `record` as the creation parameter (copied by
// WM_CREATE: it may live on the caller's stack); shows and updates it.
// Returns the window or none.
HWND TQ2CTL_CreateControl(const char* className, HWND owner, int id, int x, int y, int width,
                          int height, const void* record);
// The builders' way: the same with the styles `moreStyles` (scroll bars)
// added, after filling the record's header with owner, place, size and id.
HWND TQ2CTL_BuildControl(const char* className, DWORD moreStyles, HWND owner, int id, int x, int y, int width,
                         int height, ControlHeader* record);

// ---- Calling out -------------------------------------------------------------------

// Notifies the owner (TQ2CTL_Notify) and answers whether the control is still
// there afterwards; a control touches nothing of itself when it answers 0.
int TQ2CTL_NotifyStillThere(HWND window, const void* state, const NotifyTarget* target,
                            uint32_t code, float value);
// Takes the keyboard focus; 0 when the control went away meanwhile.
int TQ2CTL_TakeFocus(HWND window, const void* state);

// ---- Mouse capture and timers ---------------------------------------------------

// Takes the capture and answers the window that had it (to give back later).
HWND TQ2CTL_BeginCapture(HWND window);
// Releases the capture when this window holds it and gives it back to
// `previous` when that still exists. Clear the control's drag state first:
// the release sends WM_CAPTURECHANGED to the window itself.
void TQ2CTL_EndCapture(HWND window, HWND previous);
// WM_CAPTURECHANGED: 1 when another window took the mouse (lParam is the new
// owner of the capture, none at a release), so a drag or an auto-repeat ends
// as at a button-up. A control that cleared its drag state before releasing
// sees nothing more of its own release.
inline int TQ2CTL_CaptureTaken(HWND window, LPARAM lParam) {
    return reinterpret_cast<HWND>(lParam) != window;
}

// Starts timer `id` and keeps its handle in *timer (0 when it failed).
void TQ2CTL_StartTimer(HWND window, UINT_PTR id, UINT periodMs, UINT_PTR* timer);
// Stops timer `id` when *timer says it runs, and clears *timer.
void TQ2CTL_StopTimer(HWND window, UINT_PTR id, UINT_PTR* timer);

// ---- Painting -------------------------------------------------------------------

// WM_PAINT without flicker: BeginPaint, a memory bitmap of the client size to
// draw on (`dc`; draw every pixel, it starts undefined), and at the end of the
// scope one BitBlt to the window, every GDI object released and EndPaint. When
// the memory bitmap cannot be made, `dc` is the window's own.
struct TQ2CTL_OffscreenPaint {
    explicit TQ2CTL_OffscreenPaint(HWND window);
    ~TQ2CTL_OffscreenPaint();
    TQ2CTL_OffscreenPaint(const TQ2CTL_OffscreenPaint&) = delete;
    TQ2CTL_OffscreenPaint& operator=(const TQ2CTL_OffscreenPaint&) = delete;

    HDC dc;            // where to draw; none when even BeginPaint failed
    int width, height; // the client size

private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC windowDc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
};

// Fills dc (a control's client area) with its parent's background: the parent
// draws its WM_ERASEBKGND into dc, moved so that the control's part lands at
// (0, 0). For controls drawn through a mask over their panel.
void TQ2CTL_DrawParentBackground(HWND window, HDC dc);

// ---- Dialogs from in-memory templates -----------------------------------------

// WM_PAINT of a dialog drawn straight onto the window: BeginPaint, and
// EndPaint at the end of the scope. `dc` is none when BeginPaint failed.
struct TQ2CTL_DialogPaint {
    explicit TQ2CTL_DialogPaint(HWND dialog);
    ~TQ2CTL_DialogPaint();
    TQ2CTL_DialogPaint(const TQ2CTL_DialogPaint&) = delete;
    TQ2CTL_DialogPaint& operator=(const TQ2CTL_DialogPaint&) = delete;

    HDC dc;

private:
    HWND dialog_;
    PAINTSTRUCT paint_;
};

// WM_ERASEBKGND of the library's dialogs: the texture tiled over the client
// area from its corner. Answers TRUE, with 1 as the message's result.
INT_PTR TQ2CTL_EraseDialogBackground(HWND dialog, HDC dc);

// A dialog from a zero-filled template of its own (no items, no title, size 0,
// only `style` set). The template is freed as soon as the create call returns,
// whether it succeeded or not. Modeless: returns the dialog or none.
HWND TQ2CTL_CreateTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter);
// Modal: returns DialogBoxIndirectParamA's result, -1 when no template could
// be made. The window may be gone afterwards: check before touching it.
INT_PTR TQ2CTL_RunTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter);
