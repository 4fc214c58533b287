// The preset and bank panel: its background, the list's cells and headers,
// the scroll arrows, the slider track and the lock mark.
#include "tools/artwork/panel_style.h"
#include "tools/artwork/pieces.h"

namespace {

// A list cell: a flat face with a light top edge and a dark bottom edge.
Canvas Cell(int width, int height, Rgb top, Rgb bottom, Rgb edge) {
    // Black is only a starting value here: the gradient repaints the whole cell at full coverage
    // before the edge lines go on.
    Canvas c = NewCanvas(width, height, {0, 0, 0});
    VerticalGradient(&c, 0, 0, width, height, top, bottom);
    // The half coordinate puts a one-pixel line through the pixel centres, so row 0 gets full
    // coverage and row 1 none. At y = 1.0 the line would smear over rows 0 and 1 at half strength
    // each.
    Line(&c, 0, 0.5f, width, 0.5f, 1.0f, {255, 255, 255}, 0.35f);
    Line(&c, 0, height - 0.5f, width, height - 0.5f, 1.0f, edge, 0.9f);
    Line(&c, width - 0.5f, 0, width - 0.5f, height, 1.0f, edge, 0.6f);
    return c;
}

// The list cursor: an amber frame inside the cell.
Canvas WithCursor(Canvas c) {
    // The cell arrives by value, so the frame goes onto this copy. The outer ring is opaque and
    // the inner one lets half of the cell show through.
    FrameRect(&c, 0, 0, c.width, c.height, look::kAccent, 1.0f);
    FrameRect(&c, 1, 1, c.width - 1, c.height - 1, look::kAccent, 0.5f);
    return c;
}

// Cells and headers draw on the same pairs, so a header matches its list. LockMark also fills its
// ground with kFrontBottom.
const Rgb kEmptyTop = {108, 112, 116}, kEmptyBottom = {96, 100, 104};
const Rgb kBackTop = {150, 154, 158}, kBackBottom = {136, 140, 144};
const Rgb kFrontTop = {196, 210, 160}, kFrontBottom = {176, 192, 138};
const Rgb kCurrentTop = {250, 200, 110}, kCurrentBottom = {236, 172, 70};
const Rgb kEdge = {40, 44, 48};

Canvas EmptyCell() { return Cell(200, 20, kEmptyTop, kEmptyBottom, kEdge); }
Canvas BackCell() { return Cell(200, 20, kBackTop, kBackBottom, kEdge); }
Canvas FrontCell() { return Cell(200, 20, kFrontTop, kFrontBottom, kEdge); }
Canvas CurrentCell() { return Cell(200, 20, kCurrentTop, kCurrentBottom, kEdge); }
Canvas EmptyCursor() { return WithCursor(EmptyCell()); }
Canvas FrontCursor() { return WithCursor(FrontCell()); }
Canvas CurrentCursor() { return WithCursor(CurrentCell()); }

Canvas Header(bool front) {
    Canvas c = Cell(200, 52, front ? kFrontTop : kBackTop, front ? kFrontBottom : kBackBottom, kEdge);
    // Must follow Cell: the opaque strip over rows 0 to 2 replaces the light top edge drawn there.
    FillRect(&c, 0, 0, 200, 3, front ? look::kAccent : Rgb{90, 94, 98});
    Line(&c, 5, 18.5f, 195, 18.5f, 1.0f, {0, 0, 0}, 0.25f);
    return c;
}
Canvas BackHeader() { return Header(false); }
Canvas FrontHeader() { return Header(true); }

Canvas RowNumber() { return Cell(54, 20, {170, 174, 178}, {150, 154, 158}, kEdge); }

Canvas SliderTrack() {
    Canvas c = NewCanvas(17, 220, {0, 0, 0});
    VerticalGradient(&c, 0, 0, 17, 220, {48, 52, 56}, {36, 39, 43});
    RoundRect(&c, 6, 3, 11, 217, 2.0f, {8, 8, 9});
    // The groove ends at x = 11, so this line lights column 11, just outside its right side.
    Line(&c, 11.5f, 4, 11.5f, 216, 1.0f, {255, 255, 255}, 0.15f);
    // Ticks run from y = 10 to y = 210, 21 in all, and stop short of the groove at x = 6.
    for (int y = 10; y < 216; y += 10) Line(&c, 1, y + 0.5f, 4, y + 0.5f, 1.0f, look::kDimLabel, 0.6f);
    return c;
}

Canvas UpArrowUp() { return DrawArrowButton(17, 20, true, false); }
Canvas UpArrowDown() { return DrawArrowButton(18, 20, true, true); }
Canvas DownArrowUp() { return DrawArrowButton(17, 20, false, false); }
Canvas DownArrowDown() { return DrawArrowButton(17, 20, false, true); }

Canvas LockMark() {
    Canvas c = NewCanvas(18, 19, {0, 0, 0});
    // Shackle, then the body; the surround is left black like a stamped mark.
    FillRect(&c, 0, 0, 18, 19, kFrontBottom);
    // Drawn before the body, which then hides the lower part of the ring and leaves an arch.
    Ring(&c, 9, 7.5f, 4.2f, 2.0f, {60, 62, 66});
    FillRect(&c, 3, 8, 15, 18, {0, 0, 0}, 0.0f);
    RoundRect(&c, 2.5f, 8, 15.5f, 18, 1.5f, {196, 140, 40});
    RoundRect(&c, 2.5f, 8, 15.5f, 10, 1.0f, {250, 210, 120});
    FillDisc(&c, 9, 12.5f, 1.6f, {40, 30, 10});
    Line(&c, 9, 13, 9, 16, 1.2f, {40, 30, 10});
    FrameRect(&c, 2, 8, 16, 18, {60, 44, 10}, 0.8f);
    return c;
}

Canvas PanelBackground() {
    Canvas c = NewCanvas(500, 349, {0, 0, 0});
    DrawPlate(&c, 541);
    // The list's own background: a deep well from (10, 10) of 460 x 325.
    FillRect(&c, 10, 10, 470, 335, {22, 24, 27});
    // Tints every second column by 1.5%, which lifts red from 22 to about 25.5.
    for (int x = 10; x < 470; x += 2) FillRect(&c, x, 10, x + 1, 335, {255, 255, 255}, 0.015f);
    // The rectangle is two pixels larger than the well on each side, so both rings of the sunken
    // edge fall outside the fill.
    Bevel(&c, 8, 8, 472, 337, -2, {255, 255, 255}, {0, 0, 0}, 0.4f);
    DrawWell(&c, 470, 62, 17, 260, 0);
    PrintLabel(&c, kFaceCondensedBold, 8, 12, 346, "CLICK A PRESET TWICE TO LOAD IT  -  RIGHT-CLICK FOR BANK OPERATIONS",
               look::kDimLabel, kAlignLeft, 0.6f);
    DrawScrew(&c, 485.5f, 13.5f, 3.6f, 40.0f);
    DrawScrew(&c, 485.5f, 335.5f, 3.6f, 80.0f);
    return c;
}

}  // namespace

// Pairs each number with a drawing function, not a finished picture, so building the table draws
// nothing.
const Piece kBankPieces[] = {
    {530, EmptyCell},
    {531, BackCell},
    {532, FrontCell},
    {533, CurrentCell},
    {534, BackHeader},
    {535, FrontHeader},
    {536, RowNumber},
    {537, EmptyCursor},
    {538, FrontCursor},
    {539, CurrentCursor},
    {540, SliderTrack},
    {541, PanelBackground},
    {542, UpArrowUp},
    {543, UpArrowDown},
    {544, DownArrowUp},
    {545, DownArrowDown},
    {546, LockMark},
};
const int kBankPieceCount = sizeof kBankPieces / sizeof kBankPieces[0];
