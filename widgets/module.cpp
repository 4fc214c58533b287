// The module: first start and last end, the shared drawing objects and the
// last-error code.
#include "widgets/module_state.h"
#include <commctrl.h>
#include <cstring>

namespace {

Tq2ctlModule module;  // static: all zero, last error "not initialized"

// Red, green and blue of each palette index. The 4-bit colour fields of a style word reach 0 to
// 15, so 16 rows cover every value.
const unsigned char PALETTE_RGB[TQ2CTL_COLOR_COUNT][3] = {
    {0, 0, 0},       {204, 40, 20},   {252, 60, 30},   {240, 235, 54},
    {6, 28, 157},    {15, 95, 226},   {140, 147, 228}, {3, 107, 122},
    {36, 167, 49},   {64, 64, 64},    {84, 84, 84},    {110, 110, 110},
    {130, 130, 130}, {180, 180, 180}, {230, 230, 230}, {255, 255, 255}};

// Up to index 11 the even entries are regular and the odd ones bold: index 5 is 14 high with
// weight 700. From index 12 on the pairs no longer follow this pattern.
const struct {
    int height;
    int weight;
} FONT_TABLE[TQ2CTL_FONT_COUNT] = {
    {10, 400}, {10, 700}, {12, 400}, {12, 700}, {14, 400}, {14, 700}, {16, 400}, {16, 700},
    {18, 400}, {18, 700}, {20, 400}, {20, 700}, {26, 800}, {26, 800}, {38, 400}, {38, 800}};

// Indexed by the last-error code, so the order must follow the TQ2CTL_ERR_ values; code 7 gives
// the Vgrid text.
const char* const ERROR_MESSAGES[] = {
    "[TQ2CTL] No error",
    "[TQ2CTL] Module not initialized !",
    "[TQ2CTL] Failed to register rotatif class",
    "[TQ2CTL] Failed to register I2P class",
    "[TQ2CTL] Failed to register FREE class",
    "[TQ2CTL] Failed to register slide class",
    "[TQ2CTL] Failed to register 3Dlist class",
    "[TQ2CTL] Failed to register Vgrid class",
    "[TQ2CTL] Failed to register 2Dgrid class"};

// A missing resource leaves its slot empty; drawing a null bitmap draws nothing.
void LoadStockBitmaps(Tq2ctlModule* m) {
    for (int i = 0; i < TQ2CTL_BITMAP_COUNT; ++i)
        m->bitmaps[i] = LoadBitmapA(m->instance, MAKEINTRESOURCEA(TQ2CTL_FIRST_BITMAP_ID + i));
}

// Each colour becomes the nearest one the screen can show.
void FillPalette(Tq2ctlModule* m) {
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < TQ2CTL_COLOR_COUNT; ++i) {
        COLORREF colour = RGB(PALETTE_RGB[i][0], PALETTE_RGB[i][1], PALETTE_RGB[i][2]);
        // CLR_INVALID stands for both a missing screen context and a failed query; either way the
        // table's own colour is kept.
        COLORREF nearest = screen ? GetNearestColor(screen, colour) : CLR_INVALID;
        m->palette[i] = nearest == CLR_INVALID ? colour : nearest;
    }
    if (screen) ReleaseDC(nullptr, screen);
}

// Reads the palette, so FillPalette must have run first. Pen width 0 draws one pixel wide, which
// the dash-dot style needs.
void CreateBrushesAndPens(Tq2ctlModule* m) {
    for (int i = 0; i < TQ2CTL_COLOR_COUNT; ++i) {
        LOGBRUSH brush = {BS_SOLID, m->palette[i], 0};
        m->brushes[i] = CreateBrushIndirect(&brush);
        m->pens[i] = CreatePen(PS_SOLID, 0, m->palette[i]);
    }
    m->outlinePen = CreatePen(PS_DASHDOT, 0, m->palette[0]);
}

void CreateFonts(Tq2ctlModule* m) {
    for (int i = 0; i < TQ2CTL_FONT_COUNT; ++i)
        m->fonts[i] = CreateFontA(FONT_TABLE[i].height, 0, 0, 0, FONT_TABLE[i].weight, 0, 0, 0,
                                  ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "Arial");
}

// Clears the slot after deleting, so once the module has ended the getters return null instead of
// a dead handle.
template <typename Handle>
void DeleteHandle(Handle* handle) {
    if (*handle) DeleteObject(*handle);
    *handle = nullptr;
}

void DeleteDrawingObjects(Tq2ctlModule* m) {
    for (int i = 0; i < TQ2CTL_BITMAP_COUNT; ++i) DeleteHandle(&m->bitmaps[i]);
    // Fonts share this loop with brushes and pens because both counts are 16; if one count
    // changes, the fonts need their own loop.
    for (int i = 0; i < TQ2CTL_COLOR_COUNT; ++i) {
        DeleteHandle(&m->brushes[i]);
        DeleteHandle(&m->pens[i]);
        DeleteHandle(&m->fonts[i]);
    }
    DeleteHandle(&m->outlinePen);
}

// The library's modal windows close before the objects they draw with go.
void CloseOpenWindows(Tq2ctlModule* m) {
    // SendMessageA returns only after the window has handled WM_CLOSE; a posted message would
    // arrive once the objects are gone.
    for (int i = 0; i < TQ2CTL_SLOT_COUNT; ++i)
        if (m->openWindows[i]) SendMessageA(m->openWindows[i], WM_CLOSE, 0, 0);
}

}  // namespace

Tq2ctlModule* ModuleState() { return &module; }

// The count rises before any work and stays up when the first start fails, so that start must
// still be matched by TQ2CTL_EndModule.
int TQ2CTL_InitModule(HINSTANCE instance, const char* clientName) {
    if (++module.startCount != 1) return 1;
    module.instance = instance;
    module.lastError = TQ2CTL_ERR_NONE;
    SettingsDefaults(&module.settings);
    module.alive = 1;
    for (int i = 0; i < TQ2CTL_SLOT_COUNT; ++i) module.openWindows[i] = nullptr;
    module.clientName[0] = '\0';
    if (clientName) {
        // At most 127 characters are copied. strncpy adds no terminator to a name that long or
        // longer, so the last byte is set by hand. ReadSettings needs the name here, and the last
        // end writes under the same one.
        std::strncpy(module.clientName, clientName, TQ2CTL_CLIENT_NAME_SIZE - 1);
        module.clientName[TQ2CTL_CLIENT_NAME_SIZE - 1] = '\0';
    }
    ReadSettings(module.clientName, &module.settings);
    DeleteRoundMasks(&module);
    LoadStockBitmaps(&module);
    FillPalette(&module);
    CreateBrushesAndPens(&module);
    CreateFonts(&module);
    if (!RegisterWidgetClasses(&module)) return 0;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    return InitCommonControlsEx(&controls) ? 1 : 0;
}

int TQ2CTL_EndModule() {
    if (module.startCount <= 0) return 0;  // not started: nothing to end
    if (--module.startCount != 0) return module.startCount;
    // Cleared before the windows close, so TQ2CTL_Notify reports nothing to owners meanwhile.
    module.alive = 0;
    CloseOpenWindows(&module);
    DeleteDrawingObjects(&module);
    UnregisterWidgetClasses(module.instance);
    DeleteRoundMasks(&module);
    // Written last, so a setting changed by a closing window is still saved.
    return WriteSettings(module.clientName, &module.settings);
}

HBITMAP TQ2CTL_GetBitmap(unsigned index) {
    // Only the low 16 bits count: 0x10002 selects slot 2, and -1 becomes 65535, which is outside
    // the table.
    index &= 0xFFFFu;
    return index < TQ2CTL_BITMAP_COUNT ? module.bitmaps[index] : nullptr;
}

COLORREF TQ2CTL_GetColor(unsigned index) {
    index &= 0xFFFFu;
    return index < TQ2CTL_COLOR_COUNT ? module.palette[index] : 0;
}

HBRUSH TQ2CTL_GetBrush(unsigned index) {
    index &= 0xFFFFu;
    return index < TQ2CTL_COLOR_COUNT ? module.brushes[index] : nullptr;
}

HPEN TQ2CTL_GetPen(unsigned index) {
    index &= 0xFFFFu;
    return index < TQ2CTL_COLOR_COUNT ? module.pens[index] : nullptr;
}

HFONT TQ2CTL_GetFont(unsigned index) {
    index &= 0xFFFFu;
    return index < TQ2CTL_FONT_COUNT ? module.fonts[index] : nullptr;
}

HPEN TQ2CTL_GetOutlinePen() { return module.outlinePen; }
HBITMAP TQ2CTL_GetScratchBitmap() { return module.scratch; }
Tq2ctlSettings* TQ2CTL_Settings() { return &module.settings; }
HINSTANCE TQ2CTL_ModuleInstance() { return module.instance; }
int TQ2CTL_IsAlive() { return module.alive; }
int TQ2CTL_StartCount() { return module.startCount; }
const char* TQ2CTL_ClientName() { return module.clientName; }
unsigned TQ2CTL_GetLastError() { return module.lastError; }

const char* TQ2CTL_ErrorMessage(unsigned code) {
    return code < sizeof ERROR_MESSAGES / sizeof ERROR_MESSAGES[0] ? ERROR_MESSAGES[code] : "";
}

HWND TQ2CTL_GetOpenWindow(int slot) {
    return slot >= 0 && slot < TQ2CTL_SLOT_COUNT ? module.openWindows[slot] : nullptr;
}

// A window stored here gets WM_CLOSE at the last end; null empties the slot.
void TQ2CTL_SetOpenWindow(int slot, HWND window) {
    if (slot >= 0 && slot < TQ2CTL_SLOT_COUNT) module.openWindows[slot] = window;
}
