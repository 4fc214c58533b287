/*
 * Paints the shared parts of the panel backgrounds straight onto a caller's canvas, each built up
 * from layered gradients, lines, discs and text. Later strokes cover earlier ones, so order
 * counts: DrawPlate fills the whole canvas and has to come before screws, sections, wells and knob
 * seats. The functions keep no state of their own. DrawSection also reads pixels back from the
 * canvas, so it needs the plate already in place.
 */
#include "tools/artwork/panel_style.h"
#include <cmath>

void DrawPlate(Canvas* canvas, unsigned seed) {
    int w = canvas->width, h = canvas->height;
    VerticalGradient(canvas, 0, 0, w, h, look::kPanelTop, look::kPanelBottom);
    BrushedStreaks(canvas, 0, 0, w, h, 0.09f, seed);
    // A soft sheen across the upper third, as under studio lighting.
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / h;
        // A bell curve centred 18% of the way down. The white reaches an opacity of 0.10 * 0.35 =
        // 0.035 there and falls to about 0.006 at half height.
        float sheen = std::exp(-(t - 0.18f) * (t - 0.18f) * 18.0f) * 0.10f;
        FillRect(canvas, 0, y, w, y + 1, {255, 255, 255}, sheen * 0.35f);
    }
    Bevel(canvas, 0, 0, w, h, 2, look::kEdgeLight, look::kEdgeDark, 0.8f);
    FrameRect(canvas, 0, 0, w, h, {0, 0, 0}, 0.9f);
}

void DrawScrew(Canvas* canvas, float cx, float cy, float radius, float angleDegrees) {
    FillDisc(canvas, cx + 0.6f, cy + 0.8f, radius + 0.6f, {0, 0, 0}, 0.55f);
    LitDisc(canvas, cx, cy, radius, {200, 204, 210}, {70, 74, 80}, 45.0f);
    Ring(canvas, cx, cy, radius - 0.3f, 0.8f, {30, 32, 36}, 0.6f);
    float a = angleDegrees * 3.14159265f / 180.0f;
    float dx = std::cos(a) * (radius - 1.4f), dy = std::sin(a) * (radius - 1.4f);
    Line(canvas, cx - dx, cy - dy, cx + dx, cy + dy, 1.1f, {35, 37, 40}, 0.9f);
    // The second slot is the first turned by 90 degrees: (dx, dy) becomes (-dy, dx), so no new
    // sine or cosine is needed.
    Line(canvas, cx + dy, cy - dx, cx - dy, cy + dx, 1.1f, {35, 37, 40}, 0.9f);
}

void DrawCornerScrews(Canvas* canvas, int inset) {
    float r = 3.6f;
    // Mirrors the inset + 0.5 of the left and top screws: with width 340 and inset 11 the centres
    // lie at 11.5 and 328.5.
    float right = canvas->width - inset - 0.5f, bottom = canvas->height - inset - 0.5f;
    DrawScrew(canvas, inset + 0.5f, inset + 0.5f, r, 20.0f);
    DrawScrew(canvas, right, inset + 0.5f, r, 65.0f);
    DrawScrew(canvas, inset + 0.5f, bottom, r, 110.0f);
    DrawScrew(canvas, right, bottom, r, 5.0f);
}

void DrawSection(Canvas* canvas, int left, int top, int right, int bottom, const char* title) {
    // Engraved: a dark line with a light line one pixel to the lower right.
    FrameRect(canvas, left + 1, top + 1, right + 1, bottom + 1, {255, 255, 255}, 0.10f);
    FrameRect(canvas, left, top, right, bottom, {0, 0, 0}, 0.55f);
    if (title && *title) {
        int width = TextWidth(kFaceCondensedBold, 9, title, 0.8f);
        int x = left + 8;
        // Cut the frame under the title.
        for (int px = x - 3; px < x + width + 3; ++px) {
            // Copies plate colour from two rows above, column by column, so the grain carries on
            // through the gap. Both rows are covered because the light line lies one below the
            // dark one. A section needs two rows of plate above its top.
            Plot(canvas, px, top, PixelAt(*canvas, px, top - 2), 1.0f);
            Plot(canvas, px, top + 1, PixelAt(*canvas, px, top - 2), 1.0f);
        }
        PrintLabel(canvas, kFaceCondensedBold, 9, static_cast<float>(x), top + 4, title, look::kAccent, kAlignLeft, 0.8f);
    }
}

void DrawWell(Canvas* canvas, int x, int y, int width, int height, int margin) {
    int l = x - margin, t = y - margin, r = x + width + margin, b = y + height + margin;
    RoundRect(canvas, l, t, r, b, 2.0f, look::kWell, 0.85f);
    Bevel(canvas, l, t, r, b, -1, {255, 255, 255}, {0, 0, 0}, 0.35f);
}

void DrawKnobSeat(Canvas* canvas, int x, int y, int ticks, float scaleRadius) {
    float cx = x + 16.0f, cy = y + 16.0f;
    FillDisc(canvas, cx + 0.8f, cy + 1.2f, 18.0f, {0, 0, 0}, 0.45f);
    FillDisc(canvas, cx, cy, 17.2f, look::kWell, 0.9f);
    Ring(canvas, cx, cy, 17.4f, 0.8f, {255, 255, 255}, 0.10f);
    const float start = 220.0f, sweep = 261.0f;
    for (int i = 0; i < ticks; ++i) {
        // The step divides by ticks - 1, so ticks must be at least 2. Nine ticks stand 32.625
        // degrees apart, from 220 down to -41, which is 319.
        float deg = start - sweep * i / (ticks - 1);
        float a = deg * 3.14159265f / 180.0f;
        float ca = std::cos(a), sa = -std::sin(a);  // y grows downwards
        // The middle tick is exact for odd counts: with 11 ticks, i = 5 gives 89.5 degrees, almost
        // straight up.
        bool major = i == 0 || i == ticks - 1 || i == (ticks - 1) / 2;
        float r0 = scaleRadius - 2.5f, r1 = major ? scaleRadius + 1.0f : scaleRadius;
        Line(canvas, cx + ca * r0, cy + sa * r0, cx + ca * r1, cy + sa * r1, major ? 1.2f : 0.9f,
             major ? look::kLabel : look::kDimLabel, 0.9f);
    }
}

void DrawHairline(Canvas* canvas, int x1, int y1, int x2, int y2) {
    Line(canvas, x1 + 0.5f, y1 + 1.5f, x2 + 0.5f, y2 + 1.5f, 1.0f, {255, 255, 255}, 0.10f);
    Line(canvas, x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f, 1.0f, {0, 0, 0}, 0.55f);
}
