// The I2p image button (up picture at value 0, down picture at value 1:
// push, auto-repeat push, toggle, indicator, radio) and the lamp button.
// User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/protocol.h"

// Kinds.
enum : uint32_t {
    I2P_PUSH = 0x1000,         // value 1 while held; notifies on release inside
    I2P_TOGGLE = 0x2000,       // each press flips and notifies
    I2P_INDICATOR = 0x4000,    // shows the value, takes no input
    I2P_RADIO = 0x8000,        // a press sets 1 and notifies; only the owner clears
    I2P_AUTO_REPEAT = 0x20000  // with I2P_PUSH: notifies at the press and while held
};

enum {
    I2P_REPEAT_TIMER_ID = 100,
    I2P_REPEAT_PERIOD_MS = 50
};

// The button's state, in window slot 0; the header's size is the up picture's.
struct I2pState : ControlHeader {
    HBITMAP upPicture;
    HBITMAP downPicture;
    HBITMAP disabledPicture;  // or none: a cross
    int32_t maskMode;         // 1: drawn through a round mask of diameter width
    uint32_t kind;
    NotifyTarget notify;
    float value;              // 0.0 or 1.0
    HBITMAP mask;
    int32_t pressed;
    HWND previousCapture;
    uint32_t repeatCount;     // timer ticks since the press
    UINT_PTR timerId;
    int32_t repeatPaused;
};

// Commands (WM_COMMAND): TQ2CTL_CMD_ENABLE, _DISABLE, _GET_VALUE, and
// _SET_VALUE, where any non-zero value becomes 1.0.
HWND TQ2CTL_CreateImageButton(HWND owner, int id, int x, int y, uint32_t kind, HBITMAP up,
                              HBITMAP down, HBITMAP disabled, TQ2CTL_NotifyCallback callback,
                              void* userData);

// The lamp pictures (stock bitmaps 0 and 1), notifications posted to the
// owner; toggle, push with flags 0x1000, radio with flags 0x8000 (radio wins).
HWND TQ2CTL_CreateLampButton(HWND owner, int id, int x, int y, uint32_t flags);

LRESULT CALLBACK I2pWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
