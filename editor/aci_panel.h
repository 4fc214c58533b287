// The ACI panel ("ACI (Algorithm Control Interface)"): the reflection combs
// REF 1 to REF 3 and the decay comb of both channels. User-interface thread.
#pragma once
#include <windows.h>
#include "editor/panel_frame.h"
#include "engine/preset_record.h"

struct Engine;

// Bitmaps 550, 502, 503, 614, 615, 612, 613, in this order.
enum {
    kAciImageBackground,
    kAciImageLinkUp,
    kAciImageLinkDown,
    kAciImageToggleOff,
    kAciImageToggleOn,
    kAciImageKnob,
    kAciImageDisplay,
    kAciImageCount
};

struct AciPanel {
    PanelWindow shell;    // the window (none while closed), mover and keep menu
    int32_t link;         // 1: changes apply to both channels
    Engine* engine;
    HBITMAP images[kAciImageCount];
    PresetRecord record;  // working copy of the Engine's current record
    HWND linkToggle;
    HWND leftKnobs[9];    // REF k+1 delay, feedback, frequency response, k = 0..2
    HWND rightKnobs[9];
    HWND displays[4];     // left and right reflections, left and right decay
    HWND echoToggles[2];
    HWND rangeButtons[2][5];
    HWND leftDecayKnobs[3];
    HWND rightDecayKnobs[3];
    int32_t allEchoes[2];
    float range[2];       // decibels shown by the displays
};

// From the view's creation: bitmaps 550, 502, 503, 614, 615, 612, 613.
void InitAciPanel(AciPanel* panel, const HBITMAP images[kAciImageCount]);
// Opens the panel or brings it to the top: 1, or 0 without template memory.
int OpenAciPanel(HWND owner, AciPanel* panel, Engine* engine);
// Updates every control and display from the Engine's current record; 0 when
// the panel is absent or closed.
int RefreshAciPanel(AciPanel* panel);
