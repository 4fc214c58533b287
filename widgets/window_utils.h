// Small window helpers shared by the controls and the panels.
// User-interface thread.
#pragma once
#include <windows.h>
#include "widgets/protocol.h"

// A standard "button" child (WS_CHILD, WS_VISIBLE, WS_TABSTOP) with the font
// of style bits 8-11.
HWND TQ2CTL_CreateButton(HWND parent, int id, StyleWord style, int x, int y, int width,
                         int height, const char* text);

// With key VK_TAB: the focus moves to the window after the focused one when
// that is a child of the panel, else to the panel's first child.
void TQ2CTL_TabFocus(HWND panel, WPARAM key);

// 1 when (x, y) lies in the window's client rectangle.
int TQ2CTL_PointInClient(HWND window, int x, int y);
