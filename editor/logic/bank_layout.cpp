#include "editor/logic/bank_layout.h"

const BankControl kBankControls[kBankControlCount] = {
    {kBankList, 50, 10, 10, kPanelImageBackground, kBankNoImage},
    {kBankUpArrow, 1, 470, 62, kPanelImageUpArrowUp, kPanelImageUpArrowDown},
    {kBankSlider, 51, 470, 82, kPanelImageSliderTrack, kBankNoImage},
    {kBankDownArrow, 2, 470, 302, kPanelImageDownArrowUp, kPanelImageDownArrowDown},
};

// 460 x 325 pixels: row labels 54 wide, a header of 52, pages 200 wide with
// rows of 20; the picture at (10, 10); pages stacked 3 pixels apart.
const BankListGeometry kBankListGeometry = {0x70F, 460, 325, 256, 54, 52, 200, 20, 10, 10, 3, 4};

// Vertical, edit box, notify on every change; from 256 at the bottom to 1 at
// the top in steps of one row.
const BankSliderModel kBankSliderModel = {0x01100000, 256.0f, 1.0f, 1.0f, -1.0f, 0, 4, 1, 1};
