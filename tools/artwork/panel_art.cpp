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
        SmallLabel(&c, 52.0f + dx, 287, "+", kAlignLeft);
        SmallLabel(&c, 154.0f + dx, 287, "-", kAlignRight);
        SmallLabel(&c, 103.0f + dx, 287, "COLOUR PAD");
    }
    return c;
}

// A pad: a dark screen with a grid whose spacing tells the modes apart.
Canvas Pad(int mode) {
    Canvas c = NewCanvas(106, 106, {0, 0, 0});
    FillRect(&c, 0, 0, 106, 106, {6, 8, 10});
    VerticalGradient(&c, 2, 2, 104, 104, {26, 44, 58}, {12, 22, 32});
    const int lines[6] = {10, 7, 10, 10, 8, 4};
    int n = lines[mode - 1];
    for (int i = 1; i < n; ++i) {
        float p = 2.0f + 100.0f * i / n;
        Line(&c, p, 2, p, 104, 1.0f, {90, 150, 190}, i == n / 2 ? 0.35f : 0.16f);
        if (mode != 1) Line(&c, 2, p, 104, p, 1.0f, {90, 150, 190}, i == n / 2 ? 0.35f : 0.16f);
    }
    FrameRect(&c, 1, 1, 105, 105, {90, 150, 190}, 0.4f);
    const char* ranges[6][2] = {
        {"D 1", "G .97 / -.97"},  {"D 2-16", "G .5 / -.5"},    {"D 2-102", "G .5 / .98"},
        {"D 2-102", "G -.5 / -.98"}, {"D 103-503", "G .5 / -.5"}, {"D 1-1000", "G .98 / -.98"},
    };
    char title[16];
    std::snprintf(title, sizeof title, "MODE %d", mode);
    DrawText(&c, kFaceCondensedBold, 8, 5, 11, title, {120, 190, 230}, kAlignLeft, 0.5f, 0.9f);
    DrawText(&c, kFaceCondensedBold, 8, 101, 11, ranges[mode - 1][0], {120, 190, 230}, kAlignRight, 0.3f, 0.7f);
    DrawText(&c, kFaceCondensedBold, 8, 101, 101, ranges[mode - 1][1], {120, 190, 230}, kAlignRight, 0.3f, 0.7f);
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
