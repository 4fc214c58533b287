// The editor's bitmaps, loaded from the module's resources with the first
// effect instance of the process and deleted with the last. All 256 colours.
// User-interface thread.
#pragma once
#include <windows.h>

enum EditorBitmapId {
    kBmpMainBackground = 500,  // 549 x 106
    kBmpBankDisplay = 501,     // 200 x 55
    kBmpSmallUp = 502,         // 28 x 23
    kBmpSmallDown = 503,
    kBmpNextUp = 504,
    kBmpNextDown = 505,
    kBmpPreviousUp = 506,
    kBmpPreviousDown = 507,
    kBmpPgiBackground = 508,   // 376 x 105
    kBmpPgiKnob = 509,         // 32 x 32
    kBmpCpiBackground = 510,   // 340 x 299
    kBmpCpiPad1 = 511,         // 106 x 106, modes 1..5 at 511..515
    kBmpCpiPad6 = 520,
    kBmpListEmpty = 530,       // preset and bank panel: 530..546
    kBmpSliderTrack = 540,
    kBmpBankPanelBackground = 541,
    kBmpUpArrowUp = 542,
    kBmpUpArrowDown = 543,
    kBmpDownArrowUp = 544,
    kBmpDownArrowDown = 545,
    kBmpLockMark = 546,
    kBmpAciBackground = 550,   // 565 x 399
    kBmpAciKnob = 612,         // 32 x 32
    kBmpAciDisplay = 613,      // 248 x 96
    kBmpToggleOff = 614,       // 19 x 15
    kBmpToggleOn = 615,
};

// Loads every editor bitmap; a missing resource leaves its entry none.
void LoadEditorBitmaps(HINSTANCE instance);
void DeleteEditorBitmaps();
// The loaded bitmap of a resource id, none for an unknown id or before loading.
HBITMAP EditorBitmap(int id);
