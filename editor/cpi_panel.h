// The CPi panel ("CPi (Color Panel Interface)"): the colour filter pads of
// both channels. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/mover.h"

struct Engine;

enum { kCpiImageCount = 9 };  // background, button up/down, pads of modes 1..6

struct CpiPanel {
    HWND window;
    int32_t link;
    Engine* engine;
    HGLOBAL templateBlock;
    HBITMAP images[kCpiImageCount];
    WindowMover mover;
    HWND linkToggle;
    HWND pads[2];
    int32_t padFocus[2];
    HWND resetButtons[2];
    HWND modeButtons[12];  // mode 1 left, mode 1 right, ... mode 6 right
    float shownDelay[2];
    float shownCoef[2];
    int16_t mode[2];
    int32_t padX[2];
    int32_t padY[2];
    int32_t padDragging[2];
    HMENU keepMenu;
};

// From the view's creation: bitmaps 510, 502, 503, 511..515, 520.
void InitCpiPanel(CpiPanel* panel, const HBITMAP images[kCpiImageCount]);
int OpenCpiPanel(HWND owner, CpiPanel* panel, Engine* engine);
int RefreshCpiPanel(CpiPanel* panel);
