// The PRESET & BANK panel as a table: its four controls in creation order
// with their kind, id, position and pictures; the list's geometry and the
// slider's value model. Window-free; user-interface thread.
#pragma once
#include <cstdint>

// The panel's pictures: list background 541, arrows 542..545, track 540.
enum BankPanelImage {
    kPanelImageBackground,
    kPanelImageUpArrowUp,
    kPanelImageUpArrowDown,
    kPanelImageDownArrowUp,
    kPanelImageDownArrowDown,
    kPanelImageSliderTrack,
    kBankPanelImageCount
};

enum BankControlKind { kBankList, kBankUpArrow, kBankSlider, kBankDownArrow };

enum { kBankClientWidth = 500, kBankClientHeight = 350, kBankControlCount = 4, kBankNoImage = -1 };

struct BankControl {
    int kind;  // BankControlKind
    int id;
    int x, y;  // client pixels
    int image, pressedImage;  // BankPanelImage; kBankNoImage for none
};
extern const BankControl kBankControls[kBankControlCount];

// The list: the four banks side by side, 256 rows each.
struct BankListGeometry {
    uint32_t style;
    int width, height;
    int itemCount;
    int labelWidth, headerHeight, pageWidth, rowHeight;
    int pictureX, pictureY;  // the background picture's place in the list
    int pageStep, pageCount;
};
extern const BankListGeometry kBankListGeometry;

// The slider beside the list: item 1, the list's first row, at the top end of the track.
struct BankSliderModel {
    uint32_t style;
    float minimum, maximum, defaultValue, step;
    int decimals;
    int marginAtMinimum, marginAtMaximum, thumbOffset;
};
extern const BankSliderModel kBankSliderModel;
