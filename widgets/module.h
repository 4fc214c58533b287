// The widget library's shared, process-wide module: palette, brushes, pens,
// fonts, stock bitmaps, round masks, window classes, user settings and the
// last-error code. Started and ended by reference count; only the first start
// and the last end do any work. User-interface thread only, no lock.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/logic/time_context.h"

enum {
    TQ2CTL_BITMAP_COUNT = 13,
    TQ2CTL_COLOR_COUNT = 16,
    TQ2CTL_FONT_COUNT = 16,
    TQ2CTL_ROUND_MASK_SLOTS = 31,
    TQ2CTL_SCRATCH_SIZE = 128,   // the masked blit's work area, 128 x 128 pixels
    TQ2CTL_CLIENT_NAME_SIZE = 128,
    TQ2CTL_FIRST_BITMAP_ID = 1500
};

// Stock bitmaps, index = resource id - 1500.
enum {
    TQ2CTL_BMP_LAMP_OFF = 0,        // 24 x 16, default up picture of an I2p button
    TQ2CTL_BMP_LAMP_ON = 1,         // 24 x 16, default down picture
    TQ2CTL_BMP_PUSH_UP = 2,         // 33 x 23
    TQ2CTL_BMP_PUSH_DOWN = 3,       // 33 x 23
    TQ2CTL_BMP_ROUND_LAMP_OFF = 4,  // 16 x 16
    TQ2CTL_BMP_ROUND_LAMP_ON = 5,   // 16 x 16
    TQ2CTL_BMP_NOTES = 6,           // 160 x 96, 5 x 3 cells of 32 x 32
    TQ2CTL_BMP_KNOB = 7,            // 32 x 32
    TQ2CTL_BMP_VSLIDER_TRACK = 8,   // 17 x 128
    TQ2CTL_BMP_VSLIDER_THUMB = 9,   // 15 x 20
    TQ2CTL_BMP_HSLIDER_TRACK = 10,  // 128 x 17
    TQ2CTL_BMP_HSLIDER_THUMB = 11,  // 20 x 15
    TQ2CTL_BMP_TEXTURE = 12         // 64 x 64 background tile of the value dialogs
};

// Last-error codes (TQ2CTL_ErrorMessage gives the text).
enum {
    TQ2CTL_ERR_NONE = 0,
    TQ2CTL_ERR_NOT_INITIALIZED = 1,
    TQ2CTL_ERR_ROTATIF_CLASS = 2,
    TQ2CTL_ERR_I2P_CLASS = 3,
    TQ2CTL_ERR_FREE_CLASS = 4,
    TQ2CTL_ERR_SLIDE_CLASS = 5,
    TQ2CTL_ERR_3DLIST_CLASS = 6,
    TQ2CTL_ERR_VGRID_CLASS = 7,
    TQ2CTL_ERR_2DLIST_CLASS = 8
};

// Windows of the library that exist at most once and are closed by the last end.
enum {
    TQ2CTL_SLOT_EDIT_BOX = 0,
    TQ2CTL_SLOT_VALUE_ENTRY = 1,
    TQ2CTL_SLOT_ADJUST_VALUE = 2,
    TQ2CTL_SLOT_COUNT = 3
};

// The user settings, read at the first start from "Quarn_Audio\TQ2CTL\" plus
// the client name and written back at the last end. Controls read and change
// them directly through TQ2CTL_Settings().
struct Tq2ctlSettings {
    int32_t rotMode;      // "Rot_Mode": bit 0 inverse, bit 1 angular; default 1
    int32_t sCapture;     // "S_capture": 0 or 1; default 1
    int32_t sSetToPos;    // "S_settopos": 0 or 1; default 0
    int32_t aIMode;       // "A_imode": 0 or 1; default 0
    TimeContext dialTCtx; // "Dial_tCtx"
};

// Starts the module (first call does the work): 1 on success and on every
// later call, 0 when a class registration or the common controls fail.
int TQ2CTL_InitModule(HINSTANCE instance, const char* clientName);

// Ends one start: the number of starts that remain while any do; at the last
// end 1 when the settings were written, 0 otherwise.
int TQ2CTL_EndModule();

// The shared objects; owned by the module, never deleted by the caller.
// An index outside the table gives none (0 for a colour).
HBITMAP TQ2CTL_GetBitmap(unsigned index);
COLORREF TQ2CTL_GetColor(unsigned index);
HBRUSH TQ2CTL_GetBrush(unsigned index);
HPEN TQ2CTL_GetPen(unsigned index);
HFONT TQ2CTL_GetFont(unsigned index);
HPEN TQ2CTL_GetOutlinePen();  // dash-dot, palette colour 0, for XOR outlines

// The round mask of a diameter (black inside, white outside), made on first
// request with the window's device context; none when 31 sizes are cached or
// the diameter is not positive.
HBITMAP TQ2CTL_GetRoundMask(HWND window, int diameter);
HBITMAP TQ2CTL_GetScratchBitmap();  // none until the first round mask

Tq2ctlSettings* TQ2CTL_Settings();
HINSTANCE TQ2CTL_ModuleInstance();
int TQ2CTL_IsAlive();            // 1 from the first start to the last end
int TQ2CTL_StartCount();
const char* TQ2CTL_ClientName();
unsigned TQ2CTL_GetLastError();
const char* TQ2CTL_ErrorMessage(unsigned code);  // "" for an unknown code

HWND TQ2CTL_GetOpenWindow(int slot);
void TQ2CTL_SetOpenWindow(int slot, HWND window);
