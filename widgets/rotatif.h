// The Rotatif: a knob face with a pointer at the angle of its value. Dragged
// (relative or angular, as the "Rot_Mode" setting says), stepped with the
// arrow keys and the wheel, reset by double-click, set from its right-click
// menu, typed in (edit box or value-entry dialog) or adjusted (adjust-value
// dialog). Reports every change to its owner. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/logic/rotatif_mapping.h"
#include "widgets/protocol.h"

// Style bits of the knob (besides the colour bits and the notify bits).
enum : uint32_t {
    ROTATIF_EDIT_BOX = 0x00100000u,     // editing opens the in-place edit box
    ROTATIF_ENTER_VALUE = 0x00200000u,  // editing opens the value-entry dialog
    ROTATIF_DECIBEL = 0x00400000u,      // menu and edit texts in dB: 20 log10(value) " db"
    ROTATIF_NO_MENU = 0x04000000u,      // only the two mouse-mode items; no editing, no adjusting
    ROTATIF_TICK = 0x08000000u,         // a tick on the outer 3/10 of the pointer instead of a needle
    ROTATIF_SPRING_BACK = 0x20000000u,  // back to the default when a drag ends; no arrow keys
};

// Commands (WM_COMMAND to the knob, code in the low word of wParam), besides
// TQ2CTL_CMD_ENABLE, _DISABLE, _GET_VALUE and _SET_VALUE (ignored outside the
// range or when equal). The menu's items use the same codes.
enum {
    ROTATIF_CMD_INVERSE_MODE = 10,   // "Inverse Mousemove Mode": Rot_Mode 0 <-> 1
    ROTATIF_CMD_ANGULAR_MODE = 12,   // "Angular Mousemove Mode": toggles bit 1
    ROTATIF_ITEM_CURRENT = 50,       // the greyed "Current value : " item
    ROTATIF_CMD_DEFAULT = 100,       // notify, even when unchanged
    ROTATIF_CMD_MINIMUM = 101,
    ROTATIF_CMD_MAXIMUM = 102,
    ROTATIF_CMD_EDIT = 103,          // notifies when a value is taken
    ROTATIF_CMD_ADJUST = 104,
    ROTATIF_CMD_ADJUST_CLOSED = 105, // the adjust-value dialog has closed
    ROTATIF_CMD_PRESET = 600,        // + i: preset value i; notifies
    ROTATIF_PRESET_MAX = 16,
};

enum { ROTATIF_MENU_TEXT_SIZE = 160 };

// The knob's state, in window slot 0; the builder's creation record has the
// same shape. The header's size is the picture's.
struct RotatifState : ControlHeader {
    HWND adjustDialog;  // open adjust-value dialog of this knob, or none
    int32_t pressed;
    HBITMAP picture;
    HBITMAP pressedPicture;   // or none
    HBITMAP disabledPicture;  // or none: a cross
    uint16_t startAngle, endAngle;  // degrees
    int32_t maskMode;               // 1: drawn through a round mask of diameter width
    StyleWord style;
    int32_t centreX, centreY;
    NotifyTarget notify;
    RotatifModel model;
    int32_t pointerLength, pointerWidth;
    uint16_t pointerPen, pointerBrush;  // palette indexes
    float angle;                        // of the current value, radians
    int32_t lastX, lastY;               // previous mouse position during a drag
    HBITMAP mask;
    HMENU menu;
    uint16_t presetCount;
    float presetValues[ROTATIF_PRESET_MAX];
    int32_t wheelRemainder;             // 1/120 steps the wheel left over
    int32_t menuTracking;               // 1 while the menu runs its loop
};

// Creates a visible knob child of `owner` at (x, y), the picture's size, with
// the value at the default. Angles in degrees counter-clockwise from the
// positive x axis; the arc runs clockwise from start to end. With a callback
// the knob calls it, otherwise it posts WM_COMMAND to the owner. None when
// the range cannot be mapped (minimum = maximum, not finite, or logarithmic
// with a minimum not above 0) or the window cannot be made.
HWND TQ2CTL_CreateRotatif(HWND owner, int id, int x, int y, StyleWord style, HBITMAP picture, int centreX,
                          int centreY, int startDegrees, int endDegrees, float minimum, float maximum,
                          float defaultValue, float step, TQ2CTL_NotifyCallback callback, void* userData);

// Appends a menu item whose choice sets the value (item 600 + index); a
// separator goes before the first. Ignored for a window that is no knob, no
// text, a value outside the range, or when 16 presets exist.
void TQ2CTL_RotatifAddPreset(HWND knob, const char* text, float value);

// Shows a value from outside (a record may hold anything) without notifying:
// limited to the knob's range, not a number as the minimum. Nothing for a
// window that is no knob.
void TQ2CTL_RotatifShowValue(HWND knob, float value);

LRESULT CALLBACK RotatifWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
