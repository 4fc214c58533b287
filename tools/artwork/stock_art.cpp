// The widget library's stock pictures: lamps, push buttons, the generic knob,
// slider tracks and thumbs, the note-value grid and the dialog texture.
#include <cmath>
#include "tools/artwork/panel_style.h"
#include "tools/artwork/pieces.h"

namespace {

// Both states share the housing and the lens outline, so swapping the two bitmaps changes the
// colour without moving anything.
Canvas RectLamp(bool lit) {
    Canvas c = NewCanvas(24, 16, {12, 13, 14});
    RoundRect(&c, 1, 1, 23, 15, 2.0f, {50, 53, 58});
    Bevel(&c, 1, 1, 23, 15, 1, {150, 156, 162}, {0, 0, 0}, 0.6f);
    if (lit) {
        RoundRect(&c, 4, 4, 20, 12, 1.5f, {236, 50, 30});
        RoundRect(&c, 6, 5, 18, 7, 1.0f, {255, 180, 150}, 0.7f);
    } else {
        RoundRect(&c, 4, 4, 20, 12, 1.5f, {70, 24, 20});
    }
    return c;
}

Canvas PushButton(bool pressed) {
    Canvas c = NewCanvas(33, 23, {0, 0, 0});
    VerticalGradient(&c, 0, 0, 33, 23, {178, 182, 188}, {120, 124, 130});
    Bevel(&c, 0, 0, 33, 23, 2, {245, 245, 245}, {40, 42, 46}, 0.9f);
    // The pressed state is two nested red frames laid over the bevel; the face itself stays the
    // same. They must come after Bevel or it would cover them.
    if (pressed) {
        FrameRect(&c, 0, 0, 33, 23, {220, 30, 20});
        FrameRect(&c, 1, 1, 32, 22, {220, 30, 20}, 0.8f);
    }
    return c;
}

Canvas RoundLamp(bool lit) {
    Canvas c = NewCanvas(16, 16, {0, 0, 0});
    LitDisc(&c, 8, 8, 7.6f, {150, 156, 162}, {30, 32, 36}, 45.0f);
    if (lit) {
        LitDisc(&c, 8, 8, 5.2f, {255, 120, 90}, {190, 20, 10}, 45.0f);
        // A small highlight up and left of the centre at (8, 8), drawn last so that it lies on top
        // of the lit lens.
        FillDisc(&c, 6.5f, 6.2f, 1.6f, {255, 230, 220}, 0.8f);
    } else {
        LitDisc(&c, 8, 8, 5.2f, {100, 40, 34}, {40, 12, 10}, 45.0f);
    }
    return c;
}

// ---- Note values ----------------------------------------------------------------

// A filled or hollow note head, an ellipse tilted by 20 degrees.
void NoteHead(Canvas* c, float cx, float cy, bool hollow) {
    // Half axes in pixels and the tilt in radians. The scan box of 8 by 7 pixels each way is wider
    // than the longer half axis, so the head isn't cut off at any tilt.
    const float a = 5.2f, b = 3.6f, tilt = -0.35f;
    for (int y = static_cast<int>(cy) - 7; y <= static_cast<int>(cy) + 7; ++y)
        for (int x = static_cast<int>(cx) - 8; x <= static_cast<int>(cx) + 8; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            // Turns the pixel centre's offset into the ellipse's own axes, u along the long one
            // and v along the short one.
            float u = px * std::cos(tilt) + py * std::sin(tilt), v = -px * std::sin(tilt) + py * std::cos(tilt);
            // Distance scaled to the ellipse: 0 at the centre, 1 on the outline.
            float d = std::sqrt((u * u) / (a * a) + (v * v) / (b * b));
            // Ink rises from 0 at d = 1 to full at d = 0.75, which gives a soft edge.
            float outer = std::fmin(1.0f, std::fmax(0.0f, (1.0f - d) * 4.0f));
            // The hole uses the same ramp on a smaller ellipse: it starts at d = 0.625 and is
            // fully open below about 0.47. Since d * 1.6 is never less than d, inner can't exceed
            // outer and the ink stays at or above zero.
            float inner = hollow ? std::fmin(1.0f, std::fmax(0.0f, (1.0f - d * 1.6f) * 4.0f)) : 0.0f;
            Plot(c, x, y, {0, 0, 0}, outer - inner);
        }
}

// One note value in the 32 x 32 cell at (x, y): 0 whole .. 4 sixteenth.
void Note(Canvas* c, int x, int y, int value, bool dotted, bool triplet) {
    float hx = x + 13.0f, hy = y + 23.0f;
    // Whole and half notes have hollow heads; the stem starts with the half note.
    NoteHead(c, hx, hy, value <= 1);
    if (value >= 1) {
        float sx = hx + 4.6f;
        Line(c, sx, hy - 1.0f, sx, y + 5.0f, 1.2f, {0, 0, 0});
        // Flags begin at value 3: an eighth gets one and a sixteenth two. For half and quarter
        // notes the bound is -1 or 0, so the loop doesn't run.
        for (int flag = 0; flag < value - 2; ++flag) {
            float fy = y + 5.0f + 4.0f * flag;
            Line(c, sx, fy, sx + 6.0f, fy + 6.0f, 1.6f, {0, 0, 0});
            Line(c, sx + 6.0f, fy + 6.0f, sx + 5.0f, fy + 10.0f, 1.2f, {0, 0, 0});
        }
    }
    if (dotted) FillDisc(c, hx + 9.0f, hy + 1.0f, 1.6f, {0, 0, 0});
    if (triplet) DrawText(c, kFaceSansBold, 9, x + 6.0f, y + 11, "3", {0, 0, 0}, kAlignCentre);
}

Canvas NoteGrid() {
    Canvas c = NewCanvas(160, 96, {232, 232, 232});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            int x = col * 32, y = row * 32;
            FrameRect(&c, x, y, x + 32, y + 32, {128, 128, 128});
            // The column picks the value and the row the variant: plain, triplet, dotted. Row 1,
            // column 3 is an eighth triplet at (96, 32).
            Note(&c, x, y, col, row == 2, row == 1);
        }
    return c;
}

Canvas GenericKnob() { return DrawKnob(32, {214, 216, 220}, {110, 114, 120}, {160, 164, 170}); }

Canvas VerticalTrack() {
    Canvas c = NewCanvas(17, 128, {0, 0, 0});
    VerticalGradient(&c, 0, 0, 17, 128, {48, 52, 56}, {36, 39, 43});
    RoundRect(&c, 6, 3, 11, 125, 2.0f, {8, 8, 9});
    // The faint light line runs along the slot's right edge at x = 11, so the groove looks cut
    // into the track.
    Line(&c, 11.5f, 4, 11.5f, 124, 1.0f, {255, 255, 255}, 0.15f);
    return c;
}

Canvas HorizontalTrack() {
    Canvas c = NewCanvas(128, 17, {0, 0, 0});
    // The slot is the vertical track's turned on its side, but the shading still runs from top to
    // bottom.
    VerticalGradient(&c, 0, 0, 128, 17, {48, 52, 56}, {36, 39, 43});
    RoundRect(&c, 3, 6, 125, 11, 2.0f, {8, 8, 9});
    Line(&c, 4, 11.5f, 124, 11.5f, 1.0f, {255, 255, 255}, 0.15f);
    return c;
}

Canvas Thumb(int width, int height, bool vertical) {
    Canvas c = NewCanvas(width, height, {0, 0, 0});
    VerticalGradient(&c, 0, 0, width, height, {200, 204, 210}, {110, 114, 120});
    Bevel(&c, 0, 0, width, height, 1, {255, 255, 255}, {20, 20, 22}, 0.8f);
    // The flag names the direction of travel, so the accent line lies across it: a vertical thumb
    // gets a horizontal line.
    if (vertical)
        Line(&c, 2, height / 2.0f, width - 2, height / 2.0f, 1.2f, look::kAccent);
    else
        Line(&c, width / 2.0f, 2, width / 2.0f, height - 2, 1.2f, look::kAccent);
    return c;
}

Canvas VerticalThumb() { return Thumb(15, 20, true); }
Canvas HorizontalThumb() { return Thumb(20, 15, false); }

// A light brushed texture whose noise repeats every 64 pixels, so the tiles join.
Canvas DialogTexture() {
    Canvas c = NewCanvas(64, 64, {196, 199, 202});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The noise is a hash of the position, so each run draws the same tile. The products
            // are unsigned, so their overflow wraps in a defined way.
            unsigned h = static_cast<unsigned>(x * 73856093u) ^ static_cast<unsigned>(y * 19349663u);
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            float fine = static_cast<float>((h >> 8) & 0xFF) / 255.0f - 0.5f;
            // Five whole sine periods fit into 64 rows, so the bands continue smoothly into the
            // next tile. A fraction of a period would leave a visible seam.
            float row = std::sin(y * 6.2831853f * 5.0f / 64.0f) * 0.5f;
            // The 64 in the index is the canvas width and has to change along with it.
            Rgb& p = c.pixels[size_t(y) * 64 + x];
            // The noise shifts brightness by at most 2.5% and the bands by 1%, so the factor stays
            // within 0.965 to 1.035.
            p = Shade(p, 1.0f + fine * 0.05f + row * 0.02f);
        }
    return c;
}

// Piece::draw is a plain function pointer without arguments, so each state needs a wrapper of its
// own.
Canvas LampOff() { return RectLamp(false); }
Canvas LampOn() { return RectLamp(true); }
Canvas PushUp() { return PushButton(false); }
Canvas PushDown() { return PushButton(true); }
Canvas RoundOff() { return RoundLamp(false); }
Canvas RoundOn() { return RoundLamp(true); }

}  // namespace

// A const array at namespace scope is private to its file by default. The extern declaration in
// pieces.h, included above, is what lets other files link to this table and its count.
const Piece kStockPieces[] = {
    {1500, LampOff},
    {1501, LampOn},
    {1502, PushUp},
    {1503, PushDown},
    {1504, RoundOff},
    {1505, RoundOn},
    {1506, NoteGrid},
    {1507, GenericKnob},
    {1508, VerticalTrack},
    {1509, VerticalThumb},
    {1510, HorizontalTrack},
    {1511, HorizontalThumb},
    {1512, DialogTexture},
};
const int kStockPieceCount = sizeof kStockPieces / sizeof kStockPieces[0];
