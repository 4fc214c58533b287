// The Slide: a fader whose thumb moves along a track picture, vertical or
// horizontal, between two limits given in either order. Dragged (relative,
// or jumping to the mouse with "Direct mouse position"), stepped by the arrow
// keys and the wheel, reset by double-click, set from its menu or typed in.
// User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/logic/slide_geometry.h"
#include "widgets/protocol.h"

// Style bits of the Slide (besides colours, font and the common bits).
enum : uint32_t {
    SLIDE_HORIZONTAL = 0x00010000u,   // otherwise vertical
    SLIDE_EDIT_BOX = 0x00100000u,     // editing opens the in-place edit box
    SLIDE_VALUE_ENTRY = 0x00200000u,  // editing opens the value-entry dialog
    SLIDE_DECIBELS = 0x00400000u      // texts show 20 x log10(value) " db"
};

// Commands (WM_COMMAND) besides TQ2CTL_CMD_ENABLE .. TQ2CTL_CMD_SET_VALUE.
enum {
    SLIDE_CMD_MOUSE_CAPTURED = 10,   // toggles S_capture
    SLIDE_CMD_DIRECT_POSITION = 12,  // toggles S_settopos
    SLIDE_CMD_CURRENT_TEXT = 50,     // the menu's disabled "Current value" line
    SLIDE_CMD_DEFAULT = 100,
    SLIDE_CMD_MINIMUM = 101,
    SLIDE_CMD_MAXIMUM = 102,
    SLIDE_CMD_EDIT = 103
};

// The slide's state, in window slot 0; the header's size is the track picture's.
struct SlideState : ControlHeader {
    int32_t pressed;
    HBITMAP trackPicture;
    HBITMAP pressedPicture;     // or none
    HBITMAP disabledPicture;    // or none: a cross
    uint16_t marginAtMinimum;
    uint16_t marginAtMaximum;
    int32_t maskMode;           // 1: the thumb through a round mask
    StyleWord style;
    int32_t thumbOffset;        // across the track; also the edit box anchor's x
    int32_t editAnchorY;
    NotifyTarget notify;
    float minimum, maximum, defaultValue, step;
    int32_t decimals;
    uint32_t modelStyle;
    float value;
    SlideGeometry geometry;     // positions at both limits, k and its inverse
    HBITMAP thumbPicture;       // or none: a filled rectangle
    int32_t thumbWidth, thumbHeight;
    uint16_t thumbPen, thumbBrush;  // palette indexes of a thumb without picture
    float thumbPosition;
    int32_t lastMouseX, lastMouseY;
    HBITMAP mask;
    HMENU menu;
    HWND previousCapture;
};

// A slide of the track picture's size; the thumb's size from its picture
// (none: a rectangle of the track's breadth less twice the thumb offset,
// eight pixels long). Notifications go to the callback when given, else are
// posted to the owner. Returns the window, none on failure.
HWND TQ2CTL_CreateSlide(HWND owner, int id, int x, int y, StyleWord style, HBITMAP track, HBITMAP thumb,
                        float minimum, float maximum, float defaultValue, float step, int decimals,
                        int marginAtMinimum, int marginAtMaximum, int thumbOffset,
                        TQ2CTL_NotifyCallback callback, void* userData);

LRESULT CALLBACK SlideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
