// The backgrounds of the ACI, PGi and CPi panels with the printed labels of
// their controls, the CPi pads, the ACI display and the small toggles.
#include <cstdio>
#include "tools/artwork/panel_style.h"
#include "tools/artwork/pieces.h"

namespace {

void Label(Canvas* c, float x, int baseline, const char* text, TextAlign align = kAlignCentre) {
    PrintLabel(c, kFaceCondensedBold, 9, x, baseline, text, look::kLabel, align, 0.7f);
}

void SmallLabel(Canvas* c, float x, int baseline, const char* text, TextAlign align = kAlignCentre) {
    PrintLabel(c, kFaceCondensedBold, 8, x, baseline, text, look::kDimLabel, align, 0.5f);
}

void LinkToggleSeat(Canvas* c) {
    DrawWell(c, 5, 5, 28, 23, 1);
    Label(c, 19, 38, "LINK");
}

// ---- PGi: pre-delay and gain ------------------------------------------------

Canvas PgiBackground() {
    Canvas c = NewCanvas(376, 105, {0, 0, 0});
    DrawPlate(&c, 508);
    DrawScrew(&c, 12.5f, 94.5f, 3.6f, 30.0f);
    DrawScrew(&c, 363.5f, 12.5f, 3.6f, 75.0f);
    DrawScrew(&c, 363.5f, 94.5f, 3.6f, 10.0f);
    LinkToggleSeat(&c);

    DrawSection(&c, 37, 4, 134, 101, "PRE-DELAY");
    DrawSection(&c, 139, 4, 244, 101, "DRY");
    DrawSection(&c, 252, 4, 352, 101, "WET");
    for (int x : {50, 150, 265}) {
        DrawKnobSeat(&c, x, 15, 11, 19.5f);
        DrawKnobSeat(&c, x, 60, 11, 19.5f);
    }
    for (int column : {0, 1}) {
        int x = column == 0 ? 195 : 310;
        for (int y : {5, 50}) {
            DrawWell(&c, x, y, 28, 23, 1);
            SmallLabel(&c, x + 14.0f, y + 32, "INVERT");
        }
    }
    PrintLabel(&c, kFaceSansBold, 9, 41, 35, "L", look::kAccent, kAlignLeft, 0);
    PrintLabel(&c, kFaceSansBold, 9, 41, 80, "R", look::kAccent, kAlignLeft, 0);
    return c;
}

// ---- CPi: colour pads -----------------------------------------------------

Canvas CpiBackground() {
    Canvas c = NewCanvas(340, 299, {0, 0, 0});
    DrawPlate(&c, 510);
    DrawCornerScrews(&c, 11);
    LinkToggleSeat(&c);
    const char* titles[2] = {"LEFT CHANNEL", "RIGHT CHANNEL"};
    for (int channel = 0; channel < 2; ++channel) {
        int dx = 150 * channel;
        DrawSection(&c, 40 + dx, 18, 166 + dx, 292, titles[channel]);
        DrawWell(&c, 69 + dx, 30, 28, 23, 1);
        Label(&c, 101 + dx, 46, "RESET", kAlignLeft);
        Label(&c, 101.0f + dx, 65, "MODE");
        for (int mode = 0; mode < 6; ++mode) {
            int x = (mode < 3 ? 69 : 105) + dx, y = 70 + 30 * (mode % 3);
            DrawWell(&c, x, y, 28, 23, 1);
            char number[2] = {static_cast<char>('1' + mode), 0};
            Label(&c, mode < 3 ? x - 9.0f : x + 36.0f, y + 16, number);
        }
        DrawWell(&c, 50 + dx, 170, 106, 106, 2);
        SmallLabel(&c, 103.0f + dx, 287, "COLOUR PAD");
    }
    return c;
}

// A pad: a dark screen whose axes carry the scales of its mode. Across, the
// colour coefficient from the pad's left edge (x 2) to its right edge
// (x 102); up, the colour delay in half-rate samples from the bottom (y 102)
// to the top (y 2). The grid has a line every tenth, the coefficient's zero
// is marked where the mode crosses it, and each mode has its own tint.
struct PadScale {
    const char* coefLeft;
    const char* coefRight;
    const char* delayTop;     // none: the delay does not depend on the height
    const char* delayBottom;
    int zeroColumn;           // the column of coefficient 0, or 0 for none
    Rgb tint;
};

const PadScale kPadScales[6] = {
    {"+.97", "-.97", nullptr, "1", 52, {90, 170, 200}},
    {"+.50", "-.50", "16", "2", 52, {100, 150, 230}},
    {"+.50", "+.98", "102", "2", 0, {220, 150, 90}},
    {"-.50", "-.98", "102", "2", 0, {180, 120, 220}},
    {"+.50", "-.50", "503", "103", 52, {110, 200, 130}},
    {"+.98", "-.98", "1000", "1", 52, {230, 190, 90}},
};

Canvas Pad(int mode) {
    const PadScale& scale = kPadScales[mode - 1];
    const Rgb ink = Mix(scale.tint, {255, 255, 255}, 0.25f);
    Canvas c = NewCanvas(106, 106, {0, 0, 0});
    FillRect(&c, 0, 0, 106, 106, {6, 8, 10});
    VerticalGradient(&c, 2, 2, 104, 104, Mix({26, 40, 52}, scale.tint, 0.10f), {10, 16, 22});
    for (int i = 1; i < 10; ++i) {
        const float p = 2.5f + 10.0f * i;
        const float alpha = i == 5 ? 0.30f : 0.13f;
        Line(&c, p, 2, p, 104, 1.0f, scale.tint, alpha);
        if (scale.delayTop) Line(&c, 2, p, 104, p, 1.0f, scale.tint, alpha);
    }
    // Scale ticks along the bottom (coefficient) and the right edge (delay).
    for (int i = 0; i <= 10; ++i) {
        const float p = 2.5f + 10.0f * i;
        Line(&c, p, 100, p, 104, 1.0f, ink, i % 5 == 0 ? 0.8f : 0.45f);
        if (scale.delayTop) Line(&c, 100, p, 104, p, 1.0f, ink, i % 5 == 0 ? 0.8f : 0.45f);
    }
    if (scale.zeroColumn) {
        for (int y = 24; y < 88; y += 4) Line(&c, scale.zeroColumn + 0.5f, y, scale.zeroColumn + 0.5f, y + 2, 1.0f, ink, 0.5f);
        DrawText(&c, kFaceCondensedBold, 8, scale.zeroColumn + 3.0f, 31, "0", ink, kAlignLeft, 0.0f, 0.75f);
    }
    FrameRect(&c, 1, 1, 105, 105, scale.tint, 0.45f);

    char title[16];
    std::snprintf(title, sizeof title, "MODE %d", mode);
    DrawText(&c, kFaceCondensedBold, 8, 5, 11, title, ink, kAlignLeft, 0.5f, 0.95f);
    // The delay: its top value at the top right, its bottom value above the
    // coefficient scale; mode 1 has one delay for the whole pad.
    if (scale.delayTop) {
        DrawText(&c, kFaceCondensedBold, 8, 98, 11, scale.delayTop, ink, kAlignRight, 0.3f, 0.9f);
        DrawText(&c, kFaceCondensedBold, 7, 98, 20, "DELAY", ink, kAlignRight, 0.4f, 0.55f);
        DrawText(&c, kFaceCondensedBold, 8, 98, 90, scale.delayBottom, ink, kAlignRight, 0.3f, 0.9f);
    } else {
        DrawText(&c, kFaceCondensedBold, 7, 98, 11, "DELAY 1", ink, kAlignRight, 0.4f, 0.75f);
    }
    DrawText(&c, kFaceCondensedBold, 8, 4, 98, scale.coefLeft, ink, kAlignLeft, 0.2f, 0.9f);
    DrawText(&c, kFaceCondensedBold, 7, 53, 98, "COEF", ink, kAlignCentre, 0.4f, 0.55f);
    DrawText(&c, kFaceCondensedBold, 8, scale.delayTop ? 97 : 101, 98, scale.coefRight, ink, kAlignRight, 0.2f, 0.9f);
    return c;
}

Canvas Pad1() { return Pad(1); }
Canvas Pad2() { return Pad(2); }
Canvas Pad3() { return Pad(3); }
Canvas Pad4() { return Pad(4); }
Canvas Pad5() { return Pad(5); }
Canvas Pad6() { return Pad(6); }

// ---- ACI: algorithm ---------------------------------------------------------

const int kRangeDecibels[5] = {20, 24, 36, 40, 48};

void AciChannel(Canvas* c, int dx, const char* name) {
    DrawWell(c, 45 + dx, 10, 248, 96, 2);
    DrawWell(c, 45 + dx, 245, 248, 96, 2);
    const char* refs[3] = {"REF 1", "REF 2", "REF 3"};
    for (int k = 0; k < 3; ++k) {
        int x = 55 + 50 * k + dx;
        SmallLabel(c, x + 16.0f, 117, refs[k]);
        for (int y : {120, 160, 200}) DrawKnobSeat(c, x, y, 9, 20.0f);
    }
    for (int i = 0; i < 3; ++i) DrawKnobSeat(c, 55 + 50 * i + dx, 350, 9, 20.0f);
    const char* decay[3] = {"DELAY", "FEEDBK", "F. RESP"};
    for (int i = 0; i < 3; ++i) SmallLabel(c, 71.0f + 50 * i + dx, 396, decay[i]);
    // Echo toggle and range buttons.
    DrawWell(c, 215 + dx, 115, 19, 15, 1);
    SmallLabel(c, 239.0f + dx, 126, "ALL ECHOES", kAlignLeft);
    for (int i = 0; i < 5; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%d dB", kRangeDecibels[i]);
        DrawWell(c, 215 + dx, 135 + 20 * i, 19, 15, 1);
        SmallLabel(c, 239.0f + dx, 146 + 20 * i, text, kAlignLeft);
    }
    SmallLabel(c, 239.0f + dx, 240, "RT RANGE", kAlignLeft);
    PrintLabel(c, kFaceCondensedBold, 9, 235.0f + dx, 372, name, look::kAccent, kAlignCentre, 1.2f);
    PrintLabel(c, kFaceCondensedBold, 8, 235.0f + dx, 384, "DECAY", look::kDimLabel, kAlignCentre, 1.0f);
}

Canvas AciBackground() {
    Canvas c = NewCanvas(565, 399, {0, 0, 0});
    DrawPlate(&c, 550);
    DrawScrew(&c, 12.5f, 386.5f, 3.6f, 30.0f);
    DrawScrew(&c, 552.5f, 386.5f, 3.6f, 75.0f);
    LinkToggleSeat(&c);
    DrawHairline(&c, 299, 14, 299, 390);
    AciChannel(&c, 0, "LEFT");
    AciChannel(&c, 260, "RIGHT");
    const char* rows[3] = {"DELAY", "FEEDBK", "F. RESP"};
    for (int i = 0; i < 3; ++i) Label(&c, 47, 140 + 40 * i, rows[i], kAlignRight);
    Label(&c, 47, 370, "DECAY", kAlignRight);
    PrintLabel(&c, kFaceCondensedBold, 8, 22, 62, "EARLY", look::kDimLabel, kAlignCentre, 0.3f);
    PrintLabel(&c, kFaceCondensedBold, 8, 22, 72, "REFL.", look::kDimLabel, kAlignCentre, 0.3f);
    PrintLabel(&c, kFaceCondensedBold, 8, 22, 292, "DECAY", look::kDimLabel, kAlignCentre, 0.3f);
    PrintLabel(&c, kFaceCondensedBold, 8, 22, 302, "COMB", look::kDimLabel, kAlignCentre, 0.3f);
    return c;
}

Canvas AciDisplay() { return DrawLcd(248, 96, true); }

// The small toggle: a lamp in a dark frame, off or lit.
Canvas SmallToggle(bool on) {
    Canvas c = NewCanvas(19, 15, {10, 11, 12});
    RoundRect(&c, 1, 1, 18, 14, 2.0f, {44, 47, 52});
    Bevel(&c, 1, 1, 18, 14, 1, {140, 146, 152}, {0, 0, 0}, 0.6f);
    if (on) {
        FillDisc(&c, 9.5f, 7.5f, 6.0f, look::kAccent, 0.25f);
        RoundRect(&c, 4, 4, 15, 11, 2.0f, {255, 176, 60});
        RoundRect(&c, 6, 5, 13, 7, 1.0f, {255, 236, 190}, 0.8f);
    } else {
        RoundRect(&c, 4, 4, 15, 11, 2.0f, {64, 44, 24});
    }
    return c;
}

Canvas ToggleOff() { return SmallToggle(false); }
Canvas ToggleOn() { return SmallToggle(true); }

}  // namespace

const Piece kPanelPieces[] = {
    {508, PgiBackground},
    {510, CpiBackground},
    {511, Pad1},
    {512, Pad2},
    {513, Pad3},
    {514, Pad4},
    {515, Pad5},
    {520, Pad6},
    {550, AciBackground},
    {613, AciDisplay},
    {614, ToggleOff},
    {615, ToggleOn},
};
const int kPanelPieceCount = sizeof kPanelPieces / sizeof kPanelPieces[0];
