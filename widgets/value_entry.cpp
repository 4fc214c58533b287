// The value-entry dialog. Until the dialog lands, the call offers no value.
#include "widgets/value_entry.h"

float TQ2CTL_EnterValue(HWND owner, StyleWord style, int x, int y, float value) {
    return TQ2CTL_NO_VALUE;
}
