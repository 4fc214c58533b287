// The Free control: every message but a few goes to its creator's handler.
#include "widgets/free_control.h"
#include <cstdlib>
#include "widgets/class_names.h"
#include "widgets/module.h"

namespace {

FreeState* StateOf(HWND window) { return reinterpret_cast<FreeState*>(GetWindowLongPtrA(window, 0)); }

LRESULT OnCreate(HWND window, WPARAM wParam, LPARAM lParam) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const FreeState* record = static_cast<const FreeState*>(create->lpCreateParams);
    if (!record) return DefWindowProcA(window, WM_CREATE, wParam, lParam);  // made without the builder
    FreeState* state = static_cast<FreeState*>(std::malloc(sizeof(FreeState)));
    if (!state) return -1;
    *state = *record;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    return state->handler ? state->handler(window, WM_CREATE, wParam, lParam, state->userData) : 0;
}

void FreeTheState(HWND window) {
    FreeState* state = StateOf(window);
    SetWindowLongPtrA(window, 0, 0);
    std::free(state);
}

void OnDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
    FreeState* state = StateOf(window);
    if (state && state->handler) state->handler(window, WM_DESTROY, wParam, lParam, state->userData);
    FreeTheState(window);
}

}  // namespace

LRESULT CALLBACK FreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            SetWindowLongPtrA(window, 0, 0);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CREATE:
            return OnCreate(window, wParam, lParam);
        case WM_DESTROY:
            OnDestroy(window, wParam, lParam);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_NCDESTROY:
            FreeTheState(window);  // when creation failed before WM_DESTROY
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_MOUSEACTIVATE:
            SetFocus(window);
            return DefWindowProcA(window, message, wParam, lParam);
    }
    FreeState* state = StateOf(window);
    if (state && state->handler) return state->handler(window, message, wParam, lParam, state->userData);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND TQ2CTL_CreateFree(HWND owner, int id, int x, int y, int width, int height,
                       TQ2CTL_FreeHandler handler, void* userData) {
    FreeState record = {owner, id, x, y, userData, handler};
    HWND control = CreateWindowExA(0, TQ2CTL_CLASS_FREE, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width,
                                   height, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   TQ2CTL_ModuleInstance(), &record);
    if (control) {
        ShowWindow(control, SW_SHOW);
        UpdateWindow(control);
    }
    return control;
}
