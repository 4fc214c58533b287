// What every control shares: the style word, the notify target through which a
// control reports user changes to its owner, and the command messages by which
// an owner drives a control. User-interface thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>

// Appearance and behaviour word of every control and drawing call.
typedef uint32_t StyleWord;

enum : uint32_t {
    STYLE_FOREGROUND_MASK = 0x0000000Fu,      // palette index: text, outlines, pointer
    STYLE_BACKGROUND_MASK = 0x000000F0u,      // palette index: fills, edit background
    STYLE_FONT_MASK = 0x00000F00u,            // font index
    STYLE_NOTIFY_EVERY_CHANGE = 0x01000000u,  // notify continuously, not only at the end
    STYLE_NOTIFY_BY_CALLBACK = 0x02000000u,   // call the callback instead of posting
    STYLE_RELIEF = 0x80000000u                // white shadow, inset rectangles
};

inline unsigned StyleForeground(StyleWord style) { return style & 0x0Fu; }
inline unsigned StyleBackground(StyleWord style) { return (style >> 4) & 0x0Fu; }
inline unsigned StyleFont(StyleWord style) { return (style >> 8) & 0x0Fu; }

// A control's report to its owner: code (low 16 bits = control id), value.
typedef int (*TQ2CTL_NotifyCallback)(void* userData, uint32_t code, float value);

struct NotifyTarget {
    HWND owner;                      // receives posted notifications
    TQ2CTL_NotifyCallback callback;  // called instead when flags has STYLE_NOTIFY_BY_CALLBACK
    uint32_t flags;                  // the control's style word
    void* userData;                  // the callback's first argument
};

// Reports a change: nothing (0) while the module is not started; the
// callback's result with STYLE_NOTIFY_BY_CALLBACK; otherwise WM_COMMAND
// (wParam = low 16 bits of code, lParam = the value's bits) posted to the
// owner, and the post's result.
int TQ2CTL_Notify(const NotifyTarget* target, uint32_t code, float value);

// Command codes common to the value controls (Rotatif, Slide, I2p).
enum {
    TQ2CTL_CMD_ENABLE = 1,
    TQ2CTL_CMD_DISABLE = 2,
    TQ2CTL_CMD_GET_VALUE = 3,  // result: the value's bits
    TQ2CTL_CMD_SET_VALUE = 4   // lParam: the value's bits; no notification
};

inline uint32_t TQ2CTL_FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float TQ2CTL_BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Sends WM_COMMAND (code in wParam, the argument's bits in lParam) and reads
// the result as a float's bits.
float TQ2CTL_SendCommand(HWND control, uint32_t code, float argument);
// Posts WM_COMMAND with a raw argument.
int TQ2CTL_PostCommand(HWND window, uint32_t code, LPARAM argument);
