// Every bitmap of the plug-in, by resource id, and the call that draws it.
#pragma once
#include "tools/artwork/canvas.h"

struct Piece {
    int id;
    int width;
    int height;
    int colours;  // 256, or 16 for the note picture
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
