// The PGi panel ("PGi (Pre-delay & Gain Interface)"): pre-delay, dry and wet
// levels of both channels, each level as a magnitude knob and a polarity
// toggle, with a link switch and a keep menu. It keeps no copy of the record:
// it reads through the Engine's per-field getters and writes each change as
// one record change, under one hold of the Engine lock. Its state lives in the
// EditorView.
// User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/panel_frame.h"

struct EditorView;

struct PgiState {
    PanelWindow shell;  // the window (none while closed), mover and keep menu
    int32_t link;     // 1: a change of one channel applies to the other; 1 at each opening of the editor
    HWND linkToggle;
    HWND preDelayKnobs[2];  // left, right
    HWND dryKnobs[2];
    HWND dryPolarity[2];
    HWND wetKnobs[2];
    HWND wetPolarity[2];
    float wetSigns[2];      // +1.0 or -1.0: the polarity shown; set by the refresh
    float drySigns[2];
};

// Opens the panel (owned by the main window) or brings it to the top; returns
// its window, none when the template memory could not be had.
HWND OpenPgiPanel(EditorView* view);
// Every control from the Engine's record, without notifications; nothing
// while the panel is closed.
void RefreshPgiPanel(EditorView* view);
