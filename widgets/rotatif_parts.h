// What the knob's own units share (rotatif.cpp: messages and input,
// rotatif_menu.cpp: the menu and its texts, rotatif_paint.cpp: the picture).
#pragma once
#include "widgets/rotatif.h"

// The menu built at creation; none when it could not be made.
HMENU BuildRotatifMenu(const RotatifState* state);
// Renews the checks, the greying and the current value, then shows the menu
// at the screen point; the choice arrives as WM_COMMAND to the knob. 0 when
// the knob went away while the menu was open.
int ShowRotatifMenu(HWND window, RotatifState* state, int screenX, int screenY);
// The number text of the menu and of the edit box: the value, or
// 20 log10(value) on a decibel knob, with the given decimals.
void RotatifNumberText(const RotatifState* state, float value, int decimals, int sign, char* text, int size);

// Draws the knob over what dc holds (the panel's background).
void PaintRotatif(const RotatifState* state, HDC dc);
