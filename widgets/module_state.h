// The module's process-wide state, shared by the module's own units (start
// and end, settings, round masks, classes). Clients use module.h.
#pragma once
#include <windows.h>
#include "widgets/module.h"

struct RoundMaskEntry {
    HBITMAP mask;
    int diameter;
};

struct Tq2ctlModule {
    int startCount;
    HINSTANCE instance;
    char clientName[TQ2CTL_CLIENT_NAME_SIZE];
    int alive;
    unsigned lastError = TQ2CTL_ERR_NOT_INITIALIZED;
    Tq2ctlSettings settings;
    COLORREF palette[TQ2CTL_COLOR_COUNT];
    HBRUSH brushes[TQ2CTL_COLOR_COUNT];
    HPEN pens[TQ2CTL_COLOR_COUNT];
    HPEN outlinePen;
    HFONT fonts[TQ2CTL_FONT_COUNT];
    HBITMAP bitmaps[TQ2CTL_BITMAP_COUNT];
    RoundMaskEntry roundMasks[TQ2CTL_ROUND_MASK_SLOTS];
    int roundMaskCount;
    HBITMAP scratch;
    HWND openWindows[TQ2CTL_SLOT_COUNT];
};

Tq2ctlModule* ModuleState();

// Settings (module_settings.cpp): the defaults, the reading at the first start
// and the writing at the last end (1 when the last value was written).
void SettingsDefaults(Tq2ctlSettings* settings);
void ReadSettings(const char* clientName, Tq2ctlSettings* settings);
int WriteSettings(const char* clientName, const Tq2ctlSettings* settings);

// Round masks (round_mask.cpp): empties the cache, deleting every bitmap.
void DeleteRoundMasks(Tq2ctlModule* module);

// Window classes (class_registry.cpp): registers the seven classes in order;
// 0 (error code set) when one fails. Unregistering goes in the same order.
int RegisterWidgetClasses(Tq2ctlModule* module);
void UnregisterWidgetClasses(HINSTANCE instance);
