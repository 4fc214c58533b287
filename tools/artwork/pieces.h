// The call that draws each bitmap of the plug-in, by resource id; size and
// colour depth are the bitmap list's (resources/bitmap_list.h).
#pragma once
#include "tools/artwork/canvas.h"

struct Piece {
    int id;
    Canvas (*draw)();
};

// The editor's bitmaps: main window, bank display, buttons and knobs.
extern const Piece kEditorPieces[];
extern const int kEditorPieceCount;
// The ACI, PGi and CPi panels.
extern const Piece kPanelPieces[];
extern const int kPanelPieceCount;
// The preset and bank panel.
extern const Piece kBankPieces[];
extern const int kBankPieceCount;
// The widget library's stock bitmaps.
extern const Piece kStockPieces[];
extern const int kStockPieceCount;

// Shared parts of several pieces.
Canvas DrawSmallButton(bool down);
Canvas DrawArrowButton(int width, int height, bool up, bool down);
Canvas DrawKnob(int size, Rgb capLight, Rgb capDark, Rgb ring);
Canvas DrawLcd(int width, int height, bool grid);
