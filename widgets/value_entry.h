// The value-entry dialog (seconds, milliseconds, hertz, tempo, metres,
// samples, musical time). User-interface thread, modal.
#pragma once
#include <windows.h>
#include "widgets/protocol.h"

// The result of a dialog that ended without a value.
#define TQ2CTL_NO_VALUE (-1.0e35f)

// Opens the dialog at screen (x, y) with value (seconds) and returns the
// value entered, or TQ2CTL_NO_VALUE.
float TQ2CTL_EnterValue(HWND owner, StyleWord style, int x, int y, float value);
