// Buttons and knobs: the caps every panel shares.
#include <algorithm>
#include <cmath>
#include "tools/artwork/panel_style.h"
#include "tools/artwork/pieces.h"

namespace {

// A rounded cap over the whole picture; pressed caps are darker, lit from
// below and shifted down by a pixel.
void DrawCap(Canvas* c, bool down) {
    int w = c->width, h = c->height;
    FillRect(c, 0, 0, w, h, {16, 17, 19});
    int shift = down ? 1 : 0;
    RoundRect(c, 1, 1 + shift, w - 1, h - 1, 3.0f, {5, 5, 6});
    Canvas cap = NewCanvas(w, h, {0, 0, 0});
    if (down)
        VerticalGradient(&cap, 0, 0, w, h, {62, 66, 72}, {88, 92, 98});
    else
        VerticalGradient(&cap, 0, 0, w, h, {128, 133, 140}, {70, 74, 80});
    BrushedStreaks(&cap, 0, 0, w, h, 0.06f, down ? 7u : 3u);
    // Mask the cap into a rounded rectangle inset by two pixels.
    Canvas mask = NewCanvas(w, h, {0, 0, 0});
    RoundRect(&mask, 2, 2 + shift, w - 2, h - 2 + shift, 2.5f, {255, 255, 255});
    for (size_t i = 0; i < c->pixels.size(); ++i) {
        float a = mask.pixels[i].r / 255.0f;
        c->pixels[i] = Mix(c->pixels[i], cap.pixels[i], a);
    }
    if (!down) {
        Line(c, 3.5f, 2.5f, w - 3.5f, 2.5f, 1.0f, {255, 255, 255}, 0.45f);
        Line(c, 3.5f, h - 2.5f, w - 3.5f, h - 2.5f, 1.0f, {0, 0, 0}, 0.5f);
    } else {
        Line(c, 3.5f, 3.5f, w - 3.5f, 3.5f, 1.0f, {0, 0, 0}, 0.5f);
    }
}

}  // namespace

Canvas DrawSmallButton(bool down) {
    Canvas c = NewCanvas(28, 23, {0, 0, 0});
    DrawCap(&c, down);
    // The lamp in the cap: dark while up, lit amber-red while down.
    int shift = down ? 1 : 0;
    float cx = 14.0f, cy = 11.5f + shift;
    RoundRect(&c, cx - 6, cy - 2, cx + 6, cy + 2, 1.5f, {10, 10, 10});
    if (down) {
        for (int r = 7; r >= 1; --r) FillDisc(&c, cx, cy, r + 3.0f, {255, 90, 30}, 0.05f);
        RoundRect(&c, cx - 5, cy - 1.2f, cx + 5, cy + 1.2f, 1.0f, {255, 96, 40});
        Line(&c, cx - 4, cy - 0.3f, cx + 4, cy - 0.3f, 0.8f, {255, 220, 160}, 0.8f);
    } else {
        RoundRect(&c, cx - 5, cy - 1.2f, cx + 5, cy + 1.2f, 1.0f, {70, 22, 14});
    }
    return c;
}

Canvas DrawArrowButton(int width, int height, bool up, bool down) {
    Canvas c = NewCanvas(width, height, {0, 0, 0});
    DrawCap(&c, down);
    float cx = width / 2.0f, cy = height / 2.0f + (down ? 1.0f : 0.0f);
    float s = std::min(width, height) * 0.24f;
    Rgb colour = down ? look::kAccent : Rgb{225, 228, 232};
    float dir = up ? -1.0f : 1.0f;
    // Shadow, then the arrow.
    FillTriangle(&c, cx - s * 1.2f, cy - dir * s * 0.6f + 1, cx + s * 1.2f, cy - dir * s * 0.6f + 1, cx, cy + dir * s * 0.8f + 1,
                 {0, 0, 0}, 0.5f);
    FillTriangle(&c, cx - s * 1.2f, cy - dir * s * 0.6f, cx + s * 1.2f, cy - dir * s * 0.6f, cx, cy + dir * s * 0.8f, colour);
    return c;
}

Canvas DrawKnob(int size, Rgb capLight, Rgb capDark, Rgb ring) {
    Canvas c = NewCanvas(size, size, {0, 0, 0});
    float centre = size / 2.0f, r = size / 2.0f;
    // Skirt: dark knurled ring.
    LitDisc(&c, centre, centre, r - 0.4f, {70, 74, 80}, {14, 15, 17}, 60.0f);
    for (int i = 0; i < 36; ++i) {
        float a = i * 3.14159265f * 2.0f / 36.0f;
        Line(&c, centre + std::cos(a) * (r - 3.2f), centre + std::sin(a) * (r - 3.2f), centre + std::cos(a) * (r - 1.2f),
             centre + std::sin(a) * (r - 1.2f), 0.8f, {0, 0, 0}, 0.45f);
    }
    Ring(&c, centre, centre, r - 3.6f, 1.0f, ring, 0.9f);
    // Cap: machined aluminium with concentric rings and a top-left light.
    float capRadius = r - 4.4f;
    LitDisc(&c, centre, centre, capRadius, capLight, capDark, 50.0f);
    for (float rr = 2.0f; rr < capRadius; rr += 1.3f) Ring(&c, centre, centre, rr, 0.5f, {255, 255, 255}, 0.06f);
    FillDisc(&c, centre - capRadius * 0.35f, centre - capRadius * 0.4f, capRadius * 0.35f, {255, 255, 255}, 0.10f);
    // Anything outside the circle must stay pure black for the round mask.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5f - centre, y + 0.5f - centre) > r - 0.2f) c.pixels[size_t(y) * size + x] = {0, 0, 0};
    return c;
}

Canvas DrawLcd(int width, int height, bool grid) {
    Canvas c = NewCanvas(width, height, {0, 0, 0});
    FillRect(&c, 0, 0, width, height, {12, 13, 14});
    VerticalGradient(&c, 2, 2, width - 2, height - 2, look::kLcdLight, look::kLcdDark);
    // Inner shadow along the top and left: the glass sits below the bezel.
    for (int i = 0; i < 4; ++i) {
        float a = 0.28f * (1.0f - i / 4.0f);
        FillRect(&c, 2, 2 + i, width - 2, 3 + i, {30, 40, 20}, a);
        FillRect(&c, 2 + i, 2, 3 + i, height - 2, {30, 40, 20}, a * 0.8f);
    }
    if (grid) {
        for (int x = 2; x < width - 2; x += 2) FillRect(&c, x, 2, x + 1, height - 2, {60, 80, 40}, 0.035f);
        for (int y = 2; y < height - 2; y += 2) FillRect(&c, 2, y, width - 2, y + 1, {60, 80, 40}, 0.035f);
    }
    FrameRect(&c, 1, 1, width - 1, height - 1, {60, 64, 70}, 0.8f);
    Line(&c, 1.5f, height - 1.5f, width - 1.5f, height - 1.5f, 1.0f, {120, 126, 134}, 0.6f);
    return c;
}
