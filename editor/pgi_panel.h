// The PGi panel ("PGi (Pre-delay & Gain Interface)"): pre-delay, dry and wet
// levels of both channels. Its state lives in the EditorView. User-interface
// thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/mover.h"

struct EditorView;

struct PgiState {
    HGLOBAL templateBlock;
    HWND window;
    int32_t link;
    HWND linkToggle;
    HWND preDelayKnobs[2];
    HWND dryKnobs[2];
    HWND dryPolarity[2];
    HWND wetKnobs[2];
    HWND wetPolarity[2];
    float wetSigns[2];
    float drySigns[2];
    WindowMover mover;
    HMENU keepMenu;
};

// Opens the panel or brings it to the top; none without template memory.
HWND OpenPgiPanel(EditorView* view);
void RefreshPgiPanel(EditorView* view);
