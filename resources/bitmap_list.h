// Every bitmap resource of the plug-in, one line each:
//
//   X(resource id, name, width, height, bits per pixel, loaded by, role)
//
// The resource script (resources/CMakeLists.txt reads the ids of the X( lines),
// the artwork generator (tools/artwork: draws each at this size and depth),
// the editor's loader (editor/editor_bitmaps.*: loads the kBitmapEditor
// ones), the snapshot tool and the bitmap tests all take the bitmaps from
// here. To add a bitmap, add its line here and its drawing to tools/artwork.
// Plain C++: no windows.h, so the build machine's compiler reads it too.
#pragma once

enum BitmapOwner { kBitmapEditor, kBitmapStock };  // the editor's loader or the widget library's

// clang-format off
#define NIMBO_BITMAPS(X) \
    X(500,  kBmpMainBackground,      549, 106, 8, kBitmapEditor, "main window background") \
    X(501,  kBmpBankDisplay,         200,  55, 8, kBitmapEditor, "bank display background") \
    X(502,  kBmpSmallUp,              28,  23, 8, kBitmapEditor, "small button, up") \
    X(503,  kBmpSmallDown,            28,  23, 8, kBitmapEditor, "small button, down") \
    X(504,  kBmpNextUp,               28,  23, 8, kBitmapEditor, "next button, up") \
    X(505,  kBmpNextDown,             28,  23, 8, kBitmapEditor, "next button, down") \
    X(506,  kBmpPreviousUp,           28,  23, 8, kBitmapEditor, "previous button, up") \
    X(507,  kBmpPreviousDown,         28,  23, 8, kBitmapEditor, "previous button, down") \
    X(508,  kBmpPgiBackground,       376, 105, 8, kBitmapEditor, "PGi background") \
    X(509,  kBmpPgiKnob,              32,  32, 8, kBitmapEditor, "PGi knob") \
    X(510,  kBmpCpiBackground,       340, 299, 8, kBitmapEditor, "CPi background") \
    X(511,  kBmpCpiPad1,             106, 106, 8, kBitmapEditor, "CPi pad, mode 1") \
    X(512,  kBmpCpiPad2,             106, 106, 8, kBitmapEditor, "CPi pad, mode 2") \
    X(513,  kBmpCpiPad3,             106, 106, 8, kBitmapEditor, "CPi pad, mode 3") \
    X(514,  kBmpCpiPad4,             106, 106, 8, kBitmapEditor, "CPi pad, mode 4") \
    X(515,  kBmpCpiPad5,             106, 106, 8, kBitmapEditor, "CPi pad, mode 5") \
    X(520,  kBmpCpiPad6,             106, 106, 8, kBitmapEditor, "CPi pad, mode 6") \
    X(530,  kBmpListEmpty,           200,  20, 8, kBitmapEditor, "preset and bank lists: empty cell") \
    X(531,  kBmpListBackCell,        200,  20, 8, kBitmapEditor, "lists: back cell") \
    X(532,  kBmpListFrontCell,       200,  20, 8, kBitmapEditor, "lists: front cell") \
    X(533,  kBmpListCurrentCell,     200,  20, 8, kBitmapEditor, "lists: current cell") \
    X(534,  kBmpListBackHeader,      200,  52, 8, kBitmapEditor, "lists: back header") \
    X(535,  kBmpListFrontHeader,     200,  52, 8, kBitmapEditor, "lists: front header") \
    X(536,  kBmpListRowNumber,        54,  20, 8, kBitmapEditor, "lists: row number") \
    X(537,  kBmpListEmptyCursor,     200,  20, 8, kBitmapEditor, "lists: cursor on an empty cell") \
    X(538,  kBmpListFrontCursor,     200,  20, 8, kBitmapEditor, "lists: cursor on a front cell") \
    X(539,  kBmpListCurrentCursor,   200,  20, 8, kBitmapEditor, "lists: cursor on the current cell") \
    X(540,  kBmpSliderTrack,          17, 220, 8, kBitmapEditor, "preset and bank panel: slider track") \
    X(541,  kBmpBankPanelBackground, 500, 349, 8, kBitmapEditor, "preset and bank panel background") \
    X(542,  kBmpUpArrowUp,            17,  20, 8, kBitmapEditor, "up arrow, up") \
    X(543,  kBmpUpArrowDown,          18,  20, 8, kBitmapEditor, "up arrow, down") \
    X(544,  kBmpDownArrowUp,          17,  20, 8, kBitmapEditor, "down arrow, up") \
    X(545,  kBmpDownArrowDown,        17,  20, 8, kBitmapEditor, "down arrow, down") \
    X(546,  kBmpLockMark,             18,  19, 8, kBitmapEditor, "protected bank mark") \
    X(550,  kBmpAciBackground,       565, 399, 8, kBitmapEditor, "ACI background") \
    X(612,  kBmpAciKnob,              32,  32, 8, kBitmapEditor, "ACI knob") \
    X(613,  kBmpAciDisplay,          248,  96, 8, kBitmapEditor, "ACI reflection display background") \
    X(614,  kBmpToggleOff,            19,  15, 8, kBitmapEditor, "ACI small toggle, off") \
    X(615,  kBmpToggleOn,             19,  15, 8, kBitmapEditor, "ACI small toggle, on") \
    X(1500, kBmpStockLampOff,         24,  16, 8, kBitmapStock,  "lamp, off: default up picture of an I2p button") \
    X(1501, kBmpStockLampOn,          24,  16, 8, kBitmapStock,  "lamp, on: default down picture") \
    X(1502, kBmpStockPushUp,          33,  23, 8, kBitmapStock,  "push button, up") \
    X(1503, kBmpStockPushDown,        33,  23, 8, kBitmapStock,  "push button, down") \
    X(1504, kBmpStockRoundLampOff,    16,  16, 8, kBitmapStock,  "round lamp, off") \
    X(1505, kBmpStockRoundLampOn,     16,  16, 8, kBitmapStock,  "round lamp, on") \
    X(1506, kBmpStockNotes,          160,  96, 4, kBitmapStock,  "note values, 5 x 3 cells of 32 x 32") \
    X(1507, kBmpStockKnob,            32,  32, 8, kBitmapStock,  "knob") \
    X(1508, kBmpStockVSliderTrack,    17, 128, 8, kBitmapStock,  "vertical slider track") \
    X(1509, kBmpStockVSliderThumb,    15,  20, 8, kBitmapStock,  "vertical slider thumb") \
    X(1510, kBmpStockHSliderTrack,   128,  17, 8, kBitmapStock,  "horizontal slider track") \
    X(1511, kBmpStockHSliderThumb,    20,  15, 8, kBitmapStock,  "horizontal slider thumb") \
    X(1512, kBmpStockTexture,         64,  64, 8, kBitmapStock,  "background tile of the value dialogs")
// clang-format on

// Every bitmap by its name: kBmpMainBackground = 500, ...
#define NIMBO_BITMAP_NAME(id, name, width, height, bits, owner, role) name = id,
enum BitmapId { NIMBO_BITMAPS(NIMBO_BITMAP_NAME) };
#undef NIMBO_BITMAP_NAME

struct BitmapInfo {
    int id;
    int width, height;
    int bits;  // 8: 256 colours, 4: 16 colours
    int owner; // BitmapOwner
    const char* role;
};

#define NIMBO_BITMAP_INFO(id, name, width, height, bits, owner, role) {id, width, height, bits, owner, role},
constexpr BitmapInfo kBitmapList[] = {NIMBO_BITMAPS(NIMBO_BITMAP_INFO)};
#undef NIMBO_BITMAP_INFO
constexpr int kBitmapCount = static_cast<int>(sizeof kBitmapList / sizeof kBitmapList[0]);

// The list's entry of a resource id, none for an id not in it.
inline const BitmapInfo* FindBitmapInfo(int id) {
    for (const BitmapInfo& info : kBitmapList)
        if (info.id == id) return &info;
    return nullptr;
}
