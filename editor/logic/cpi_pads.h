// The CPi panel's two colour pads without their windows: the six modes that
// turn a crosshair into the colour filter's pair (colorDelay, colorCoef), the
// way back from a pair to a mode and a crosshair, and the rules of the link,
// the mode buttons and the reset. The panel (editor/cpi_panel.cpp) applies
// what these steps report: redraws, mode buttons, writes to the Engine.
// Any thread; the panel calls them on the user-interface thread.
#pragma once
#include <cstdint>

enum {
    kCpiModeCount = 6,
    kCpiPadSize = 106,  // pixels, square
    kCpiPadFirst = 2,   // usable crosshair range, both directions
    kCpiPadLast = 102,
    kCpiResetPlace = 52,          // reset and double-click: the pad's centre
    kCpiCrosshairLimit = 32767,   // a pair far outside every mode still gives a drawable crosshair
};

// The colour filter of one channel as the panel produces and shows it.
struct ColorPair {
    float delay;  // colorDelay, half-rate samples
    float coef;   // colorCoef
};

// What the panel keeps of one channel: the pair last produced or shown, the
// mode, the crosshair in pad pixels.
struct CpiPadView {
    float shownDelay;  // initial 1.0
    float shownCoef;   // initial 0
    int16_t mode;      // 1..6, initial 1
    int32_t x, y;      // initial (51, 51)
};

// Both pads and the link switch (1: a change on one pad goes to both channels).
struct CpiPads {
    int32_t link;
    CpiPadView pad[2];  // left, right
};

// What a step asks of the panel, pad by pad: side 0 left, 1 right.
struct CpiEffects {
    int redraw[2];      // invalidate the pad
    int modeButtons[2]; // set the mode buttons from the side's mode
    int writes;         // bit 0: left, bit 1: right; write `pair` to those channels, left first
    ColorPair pair;
};

// Link on, both pads in mode 1 at (51, 51) showing (1.0, 0).
void InitCpiPads(CpiPads* pads);

// The pair a mode gives for crosshair (x, y), already within the pad:
// computed in extended precision from the modes' float32 constants and
// rounded to float32 once at the end.
ColorPair CpiPairAt(int mode, int x, int y);

// The mode whose region holds the pair (mode 6 for every other pair).
int CpiModeOf(ColorPair pair);

// The crosshair at which a mode shows the pair; mode 1 keeps `keptY`. Not
// clamped to the pad (the painting clips it), but limited to
// +-kCpiCrosshairLimit so that huge and NaN pairs stay drawable numbers.
void CpiPlaceOf(int mode, ColorPair pair, int keptY, int32_t* x, int32_t* y);

// Pad to values: the user put side s's crosshair at (x, y) (any numbers:
// they are clamped to the pad). With link on, the other pad follows.
void CpiMovePad(CpiPads* pads, int side, int x, int y, CpiEffects* effects);

// Values to pad: side s shows the pair in the mode it falls into.
void CpiShowPair(CpiPads* pads, int side, ColorPair pair, CpiEffects* effects);

// Mode button: side s switches to mode m (1..6; others are ignored) and
// recomputes its pair at the crosshair it keeps.
void CpiSelectMode(CpiPads* pads, int side, int mode, CpiEffects* effects);

// Reset button: side s in mode 1 at the pad's centre, which is (1.0, 0).
void CpiResetPad(CpiPads* pads, int side, CpiEffects* effects);

// The keep flags of the CPi keep menu (indices into the Engine's keepMask).
enum {
    kKeepLeftColorDelay = 2,
    kKeepRightColorDelay = 3,
    kKeepLeftColorCoef = 4,
    kKeepRightColorCoef = 5,
};
// Applies a keep menu command (100 all, 101 nothing, 200 left, 300 right);
// other ids do nothing. Returns 1 when the id was one of the four.
int CpiKeepCommand(int32_t* keepMask, int id);
