// The Free control: every message but a few goes to its creator's handler.
#include "widgets/free_control.h"
#include "widgets/class_names.h"
#include "widgets/control_state.h"

namespace {

FreeState* StateOf(HWND window) { return TQ2CTL_ControlState<FreeState>(window); }

LRESULT OnCreate(HWND window, WPARAM wParam, LPARAM lParam) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The slot stays empty in this case, so the window lives on with default processing. Without
    // this test the attach would return null and the creation would fail.
    if (!create->lpCreateParams) return DefWindowProcA(window, WM_CREATE, wParam, lParam);  // made without the builder
    FreeState* state = TQ2CTL_AttachCreateRecord<FreeState>(window, lParam);
    if (!state) return -1;
    // The record is attached first, so messages sent by the handler's own start already reach it.
    // Its answer is that of WM_CREATE: -1 refuses the window.
    return state->handler ? state->handler(window, WM_CREATE, wParam, lParam, state->userData) : 0;
}

void OnDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
    FreeState* state = StateOf(window);
    // Called while the record is still in the slot; the handler's answer is dropped, and default
    // processing follows.
    if (state && state->handler) state->handler(window, WM_DESTROY, wParam, lParam, state->userData);
    TQ2CTL_ReleaseState(window);
}

}  // namespace

LRESULT CALLBACK FreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            TQ2CTL_ClearState(window);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CREATE:
            return OnCreate(window, wParam, lParam);
        case WM_DESTROY:
            OnDestroy(window, wParam, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_NCDESTROY:
            TQ2CTL_ReleaseState(window);  // when creation failed before WM_DESTROY
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            // The handler does not see WM_CLOSE; it learns of the end through WM_DESTROY.
            DestroyWindow(window);
            return 0;
        case WM_MOUSEACTIVATE:
            SetFocus(window);
            return DefWindowProcA(window, message, wParam, lParam);
    }
    FreeState* state = StateOf(window);
    // The answer goes back unchanged, so the handler must call DefWindowProcA itself for what it
    // does not treat, WM_PAINT included.
    if (state && state->handler) return state->handler(window, message, wParam, lParam, state->userData);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND TQ2CTL_CreateFree(HWND owner, int id, int x, int y, int width, int height,
                       TQ2CTL_FreeHandler handler, void* userData) {
    FreeState record = {};
    // Only the pointer is kept, so the data must stay valid until the handler has returned from
    // WM_DESTROY.
    record.userData = userData;
    record.handler = handler;
    return TQ2CTL_BuildControl(TQ2CTL_CLASS_FREE, 0, owner, id, x, y, width, height, &record);
}
