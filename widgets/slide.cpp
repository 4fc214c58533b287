// The Slide control. Its class is registered by the module; until the control
// itself lands, a window of the class does the default processing.
#include "widgets/window_classes.h"

LRESULT CALLBACK SlideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
