// The CPi panel ("CPi (Color Panel Interface)"): the colour filter of both
// channels on two pads, each in one of six modes (editor/logic/cpi_pads.h),
// with mode and reset buttons per channel, a link switch and a keep menu.
// User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/logic/cpi_pads.h"
#include "editor/panel_frame.h"

struct Engine;

enum { kCpiImageCount = 9 };  // background, button up/down, pads of modes 1..6

enum { kCpiClientWidth = 340, kCpiClientHeight = 300 };

struct CpiPanel {
    PanelWindow shell;  // the window (none while closed), mover and keep menu
    CpiPads pads; // link, and per channel the shown pair, mode and crosshair
    Engine* engine;
    HBITMAP images[kCpiImageCount];
    HWND linkToggle;
    HWND padWindows[2];     // left, right
    int32_t padFocus[2];    // 1 while the pad has the keyboard focus
    HWND resetButtons[2];
    HWND modeButtons[12];   // mode 1 left, mode 1 right, ... mode 6 right
    int32_t padDragging[2]; // 1 while the left button drags in the pad
};

// From the view's creation: bitmaps 510, 502, 503, 511..515, 520.
void InitCpiPanel(CpiPanel* panel, const HBITMAP images[kCpiImageCount]);
// Opens the panel or brings it to the top: 1, or 0 without template memory.
int OpenCpiPanel(HWND owner, CpiPanel* panel, Engine* engine);
// Link toggle, both pads and the mode buttons from the current record;
// nothing (0) when the panel is absent or closed.
int RefreshCpiPanel(CpiPanel* panel);
