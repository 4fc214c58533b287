// The Free control: an empty child window whose messages all go to a handler
// of its creator (displays and pads of the panels). User-interface thread.
#pragma once
#include <windows.h>
#include "widgets/control_state.h"

typedef LRESULT (*TQ2CTL_FreeHandler)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      void* userData);

// The control's state, in window slot 0.
struct FreeState : ControlHeader {
    void* userData;
    TQ2CTL_FreeHandler handler;
};

// WM_CREATE, WM_DESTROY and every other message except WM_CLOSE and
// WM_MOUSEACTIVATE go to the handler (WM_CREATE's result is the handler's).
HWND TQ2CTL_CreateFree(HWND owner, int id, int x, int y, int width, int height,
                       TQ2CTL_FreeHandler handler, void* userData);

LRESULT CALLBACK FreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
