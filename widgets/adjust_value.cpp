// The adjust-value dialog. Until the dialog lands, the call opens nothing.
#include "widgets/adjust_value.h"

HWND TQ2CTL_AdjustValue(HWND, HWND, StyleWord, int, int, int, const NotifyTarget*, int, const RotatifModel*) {
    return nullptr;
}
