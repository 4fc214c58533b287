// The list controls (3DList, 2DList). Their classes are registered by the
// module; until the controls land, a window of either class does the default
// processing.
#include "widgets/window_classes.h"

LRESULT CALLBACK List3DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK List2DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
