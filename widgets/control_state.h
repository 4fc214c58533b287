// The skeleton every control of the library is built on: its state record in
// window slot 0, the builder that creates, shows and updates it, the checks
// after a call-out, mouse capture, timers, flicker-free painting and dialog
// templates. User-interface thread.
//
// The shape of a control (widgets/image_button.cpp is the model):
//
//   struct KnobState { HWND owner; uint16_t id; ...; NotifyTarget notify; ... };
//
//   LRESULT CALLBACK KnobWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
//       KnobState* state = TQ2CTL_ControlState<KnobState>(window);  // none before WM_CREATE
//       switch (message) {
//           case WM_NCCREATE: TQ2CTL_ClearState(window); break;
//           case WM_CREATE:
//               return TQ2CTL_AttachCreateRecord<KnobState>(window, lParam) ? 0 : -1;
//           case WM_DESTROY:
//           case WM_NCDESTROY:
//               if (state) { StopEverything(window, state); TQ2CTL_ReleaseState(window); }
//               break;
//           case WM_CAPTURECHANGED:
//               if (state && TQ2CTL_CaptureTaken(window, lParam)) EndDrag(window, state);
//               return 0;
//           case WM_PAINT: if (state) { TQ2CTL_OffscreenPaint paint(window); Paint(state, paint.dc); } return 0;
//           ...
//       }
//       return DefWindowProcA(window, message, wParam, lParam);
//   }
//
//   HWND TQ2CTL_CreateKnob(HWND owner, int id, int x, int y, ...) {
//       KnobState record = {};  ... fill it ...
//       return TQ2CTL_CreateControl(TQ2CTL_CLASS_ROTATIF, owner, id, x, y, width, height, &record);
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
#include <type_traits>
#include "widgets/protocol.h"

// ---- The state in window slot 0 ----------------------------------------------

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

// ---- Building a control ---------------------------------------------------------

enum : DWORD { TQ2CTL_CONTROL_STYLES = WS_CHILD | WS_VISIBLE | WS_TABSTOP };

// Creates a child of the library's class with child id `id`, the window styles
// TQ2CTL_CONTROL_STYLES and `record` as the creation parameter (copied by
// WM_CREATE: it may live on the caller's stack); shows and updates it.
// Returns the window or none.
HWND TQ2CTL_CreateControl(const char* className, HWND owner, int id, int x, int y, int width,
                          int height, const void* record);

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

// A dialog from a zero-filled template of its own (no items, no title, size 0,
// only `style` set). The template is freed as soon as the create call returns,
// whether it succeeded or not. Modeless: returns the dialog or none.
HWND TQ2CTL_CreateTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter);
// Modal: returns DialogBoxIndirectParamA's result, -1 when no template could
// be made. The window may be gone afterwards: check before touching it.
INT_PTR TQ2CTL_RunTemplateDialog(HINSTANCE instance, HWND owner, DWORD style, DLGPROC procedure,
                                 LPARAM parameter);
