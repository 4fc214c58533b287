// The adjust-value dialog that a knob opens on SHIFT+click: three rulers
// (coarse, medium, fine) that move the knob's value live. User-interface
// thread; the dialog is modeless and holds the mouse capture.
#pragma once
#include <windows.h>
#include "widgets/logic/rotatif_mapping.h"
#include "widgets/protocol.h"

// The command the knob receives when its dialog has closed.
enum { TQ2CTL_ADJUST_CLOSED = 105 };

// Opens the dialog at screen (x, y) for the knob (closing an open one first):
// on every move it sends the knob command 4 with the new value and notifies
// `target` with `id`; when it is destroyed it sends the knob `closeCode`.
// `model` is the knob's and stays valid while the knob lives. Returns the
// dialog, none when it could not be opened.
HWND TQ2CTL_AdjustValue(HWND owner, HWND knob, StyleWord style, int x, int y, int closeCode,
                        const NotifyTarget* target, int id, const RotatifModel* model);
