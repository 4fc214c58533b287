// The main window and the pictures it shares with the panels.
#include "tools/artwork/panel_style.h"
#include "tools/artwork/pieces.h"

namespace {

// Control positions of the main window (client pixels).
const int kDisplayX = 45, kDisplayY = 6, kDisplayW = 200, kDisplayH = 55;
// Sizes the button wells only. DrawSmallButton and the arrow functions below carry their own 28
// and 23, so a change here must be made there too.
const int kButtonW = 28, kButtonH = 23;

void Label(Canvas* c, float x, int baseline, const char* text) {
    PrintLabel(c, kFaceCondensedBold, 9, x, baseline, text, look::kLabel, kAlignCentre, 0.7f);
}

Canvas MainBackground() {
    Canvas c = NewCanvas(549, 106, {0, 0, 0});
    DrawPlate(&c, 500);
    DrawCornerScrews(&c, 11);

    // Bank display bezel.
    DrawWell(&c, kDisplayX, kDisplayY, kDisplayW, kDisplayH, 2);

    // Step buttons: presets in the first column, banks in the second.
    for (int x : {250, 283})
        for (int y : {6, 36}) DrawWell(&c, x, y, kButtonW, kButtonH, 1);
    // Wells start at 250 and 283 and are 28 wide, so their captions centre on 264 and 297.
    PrintLabel(&c, kFaceCondensedBold, 8, 264, 70, "PRESET", look::kLabel, kAlignCentre, 0.2f);
    PrintLabel(&c, kFaceCondensedBold, 8, 297, 70, "BANK", look::kLabel, kAlignCentre, 0.4f);
    DrawHairline(&c, 253, 73, 308, 73);

    // Reset and compare.
    DrawWell(&c, 350, 6, kButtonW, kButtonH, 1);
    DrawWell(&c, 383, 6, kButtonW, kButtonH, 1);
    Label(&c, 364, 40, "RESET");
    Label(&c, 397, 40, "A / B");

    // Off switch, set apart by a thin line.
    DrawHairline(&c, 440, 8, 440, 42);
    DrawWell(&c, 475, 6, kButtonW, kButtonH, 1);
    Label(&c, 489, 40, "REVERB OFF");

    // Panel buttons along the bottom edge.
    const char* names[] = {"PGi", "CPi", "ACI"};
    for (int i = 0; i < 3; ++i) {
        // Wells start at 45, 75 and 105, which leaves two pixels between them. Adding half of the
        // 28-pixel width centres each caption, at 59, 89 and 119.
        int x = 45 + 30 * i;
        DrawWell(&c, x, 76, kButtonW, kButtonH, 1);
        Label(&c, x + 14.0f, 73, names[i]);
    }
    PrintLabel(&c, kFaceSans, 8, 142, 92, "click the display for", look::kDimLabel, kAlignLeft, 0.2f);
    PrintLabel(&c, kFaceSans, 8, 142, 102, "presets & banks", look::kDimLabel, kAlignLeft, 0.2f);

    // Name plate.
    DrawHairline(&c, 338, 52, 526, 52);
    PrintLabel(&c, kFaceSansBold, 24, 526, 84, "NIMBO-V1", look::kLabel, kAlignRight, 1.0f);
    // Prints the ending again in the accent colour over the name just drawn. Face, size, spacing,
    // right edge and baseline must match the line above, or the two would not coincide.
    DrawText(&c, kFaceSansBold, 24, 526, 84, "-V1", look::kAccent, kAlignRight, 1.0f);
    PrintLabel(&c, kFaceCondensedBold, 9, 526, 98, "DUAL-MONO STEREO REVERB", look::kDimLabel, kAlignRight, 1.2f);
    PrintLabel(&c, kFaceCondensedBold, 9, 340, 66, "QUARN AUDIO", look::kAccent, kAlignLeft, 1.6f);
    return c;
}

// Must keep the size of kDisplayW and kDisplayH, which set the well this picture sits in.
Canvas BankDisplay() { return DrawLcd(200, 55, true); }

Canvas SmallUp() { return DrawSmallButton(false); }
Canvas SmallDown() { return DrawSmallButton(true); }
// The first flag points the arrow up, the second draws the pressed cap with an accent-coloured
// arrow. Next points up and previous points down.
Canvas NextUp() { return DrawArrowButton(28, 23, true, false); }
Canvas NextDown() { return DrawArrowButton(28, 23, true, true); }
Canvas PreviousUp() { return DrawArrowButton(28, 23, false, false); }
Canvas PreviousDown() { return DrawArrowButton(28, 23, false, true); }
Canvas PgiKnob() { return DrawKnob(32, {226, 228, 232}, {120, 124, 130}, {150, 154, 160}); }
// Differs from PgiKnob only in its ring colour.
Canvas AciKnob() { return DrawKnob(32, {226, 228, 232}, {120, 124, 130}, look::kAccent); }

}  // namespace

// The numbers have gaps, such as 507, 509 and 612, so a row's position does not give its number.
// MainBackground also passes its own number, 500, to DrawPlate.
const Piece kEditorPieces[] = {
    {500, MainBackground},
    {501, BankDisplay},
    {502, SmallUp},
    {503, SmallDown},
    {504, NextUp},
    {505, NextDown},
    {506, PreviousUp},
    {507, PreviousDown},
    {509, PgiKnob},
    {612, AciKnob},
};
// Worked out from the table, so added rows are counted without a change here.
const int kEditorPieceCount = sizeof kEditorPieces / sizeof kEditorPieces[0];
