// The value-entry dialog: a time typed in seconds, milliseconds, hertz,
// beats per minute, metres, samples, as note values at a tempo, as a bar /
// beat / tick position or as video frames, converted live into all the
// others. The musical and video settings it uses are the module's
// TimeContext ("Dial_tCtx"): kept after OK and after a close, restored by
// Cancel. User-interface thread, modal to its owner.
#pragma once
#include <windows.h>
#include "widgets/protocol.h"

// The result of a dialog that ended without a value.
#define TQ2CTL_NO_VALUE (-1.0e35f)

// The dialog's client size; the window adds a dialog frame on each side.
enum { VALUE_ENTRY_WIDTH = 544, VALUE_ENTRY_HEIGHT = 220 };

// Opens the dialog at screen (x, y) with value (seconds; the font of style
// bits 8-11, the field colours of bits 0-7) after closing one that is open,
// and returns the seconds entered on OK, or TQ2CTL_NO_VALUE after Cancel,
// Escape, a close (by the module's last end too) or when the module is not
// started. The result is never negative, infinite or undefined. The owner may
// be gone when the call returns: callers check their window before using it.
float TQ2CTL_EnterValue(HWND owner, StyleWord style, int x, int y, float value);
