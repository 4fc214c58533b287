/*
 * Draws shapes into a float picture by testing pixel centres, which lie at x + 0.5, y + 0.5.
 * Discs, rings, lines, triangles and rounded rectangles scan a box a little larger than
 * themselves, find each centre's signed distance from the outline and turn it into coverage.
 * Fills, gradients, frames and bevels work on whole-pixel ranges whose right and bottom limits are
 * excluded. Both groups blend through Plot, which clips to the canvas, so call order decides what
 * lies on top. BrushedStreaks instead changes pixels directly and clips for itself.
 */
#include "tools/artwork/canvas.h"
#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Coverage of a pixel centre at signed distance d from an edge (inside < 0).
float EdgeCoverage(float distance) { return Clamp01(0.5f - distance); }

// Alternates shifts and odd multiplications, each of which can be undone, so different inputs
// never give the same result.
unsigned Hash(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Gives a repeatable value from 0 to 1 inclusive. Seeds lie 977 steps apart, so index i + 977 of
// one seed equals index i of the next; row numbers below 977 keep neighbouring seeds distinct.
float Noise(unsigned seed, int i) { return static_cast<float>(Hash(seed * 977U + static_cast<unsigned>(i)) & 0xFFFF) / 65535.0f; }

}  // namespace

Canvas NewCanvas(int width, int height, Rgb fill) {
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return canvas;
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Only the upper end is limited: 200 * 1.5 stops at 255. Black stays black whatever the factor.
Rgb Shade(Rgb c, float f) {
    return {std::min(255.0f, c.r * f), std::min(255.0f, c.g * f), std::min(255.0f, c.b * f)};
}

Rgb Hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)};
}

void Plot(Canvas* canvas, int x, int y, Rgb colour, float coverage) {
    // Shapes rely on this test to run over the edges; without it the index below would leave the
    // pixel array or land in another row.
    if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height || coverage <= 0.0f) return;
    Rgb& p = canvas->pixels[static_cast<size_t>(y) * canvas->width + x];
    p = Mix(p, colour, Clamp01(coverage));
}

// Positions outside repeat the nearest edge pixel. The canvas needs at least one pixel, or the
// clamp limits would cross.
Rgb PixelAt(const Canvas& canvas, int x, int y) {
    x = std::clamp(x, 0, canvas.width - 1);
    y = std::clamp(y, 0, canvas.height - 1);
    return canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
}

void FillRect(Canvas* canvas, int left, int top, int right, int bottom, Rgb colour, float alpha) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Plot(canvas, x, y, colour, alpha);
}

void VerticalGradient(Canvas* canvas, int left, int top, int right, int bottom, Rgb from, Rgb to) {
    // Dividing by rows minus one lets the last row reach the end colour exactly: 20 rows give
    // 19/19. The minimum of 1 keeps a single row from dividing by zero.
    int span = std::max(1, bottom - top - 1);
    for (int y = top; y < bottom; ++y) {
        Rgb c = Mix(from, to, static_cast<float>(y - top) / span);
        for (int x = left; x < right; ++x) Plot(canvas, x, y, c, 1.0f);
    }
}

void FrameRect(Canvas* canvas, int left, int top, int right, int bottom, Rgb colour, float alpha) {
    for (int x = left; x < right; ++x) {
        Plot(canvas, x, top, colour, alpha);
        Plot(canvas, x, bottom - 1, colour, alpha);
    }
    // The sides skip the rows already drawn, so a translucent frame does not blend its corners
    // twice.
    for (int y = top + 1; y < bottom - 1; ++y) {
        Plot(canvas, left, y, colour, alpha);
        Plot(canvas, right - 1, y, colour, alpha);
    }
}

void Bevel(Canvas* canvas, int left, int top, int right, int bottom, int depth, Rgb light, Rgb dark,
           float strength) {
    bool raised = depth > 0;
    int n = raised ? depth : -depth;
    for (int i = 0; i < n; ++i) {
        // Each ring inwards is weaker: depth -2 at strength 0.4 gives 0.4, then 0.2. Depth 0 draws
        // nothing, as the loop never starts.
        float a = strength * (1.0f - static_cast<float>(i) / n);
        Rgb topLeft = raised ? light : dark;
        Rgb bottomRight = raised ? dark : light;
        for (int x = left + i; x < right - i; ++x) {
            Plot(canvas, x, top + i, topLeft, a);
            Plot(canvas, x, bottom - 1 - i, bottomRight, a);
        }
        for (int y = top + i + 1; y < bottom - 1 - i; ++y) {
            Plot(canvas, left + i, y, topLeft, a);
            Plot(canvas, right - 1 - i, y, bottomRight, a);
        }
    }
}

void BrushedStreaks(Canvas* canvas, int left, int top, int right, int bottom, float amount, unsigned seed) {
    for (int y = top; y < bottom; ++y) {
        // One offset for the whole row, at most 0.3 * amount either way.
        float rowBias = (Noise(seed, y) - 0.5f) * amount * 0.6f;
        // Long streaks: a slowly varying value along each row.
        float phase = Noise(seed + 1, y) * 64.0f;
        for (int x = left; x < right; ++x) {
            // The factor 4099 gives each row its own run of indices for x below 4099, so the grain
            // does not repeat from row to row.
            float fine = (Noise(seed + 2, y * 4099 + x) - 0.5f) * amount * 0.5f;
            // A wave about 140 pixels long, shifted by a different phase on each row. With the
            // other two terms the factor stays within 0.8 * amount of 1, so 0.06 gives about 0.952
            // to 1.048.
            float slow = std::sin((x + phase * 7.0f) * 0.045f + phase) * amount * 0.25f;
            float f = 1.0f + rowBias + fine + slow;
            if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) continue;
            Rgb& p = canvas->pixels[static_cast<size_t>(y) * canvas->width + x];
            p = Shade(p, f);
        }
    }
}

void FillDisc(Canvas* canvas, float cx, float cy, float radius, Rgb colour, float alpha) {
    // The extra pixel on each side takes in the soft rim, which reaches half a pixel beyond the
    // radius.
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
            Plot(canvas, x, y, colour, alpha * EdgeCoverage(d));
        }
}

void Ring(Canvas* canvas, float cx, float cy, float radius, float thickness, Rgb colour, float alpha) {
    float outer = radius + thickness * 0.5f;
    int x0 = static_cast<int>(std::floor(cx - outer - 1)), x1 = static_cast<int>(std::ceil(cx + outer + 1));
    int y0 = static_cast<int>(std::floor(cy - outer - 1)), y1 = static_cast<int>(std::ceil(cy + outer + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Measures from the middle of the band, so radius 4.2 with thickness 2 covers 3.2 to
            // 5.2. A band thinner than one pixel never reaches full coverage: 0.5 peaks at 0.75.
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius) - thickness * 0.5f;
            Plot(canvas, x, y, colour, alpha * EdgeCoverage(d));
        }
}

void LitDisc(Canvas* canvas, float cx, float cy, float radius, Rgb light, Rgb dark, float angleDegrees) {
    float a = angleDegrees * 3.14159265f / 180.0f;
    float lx = std::cos(a), ly = std::sin(a);
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            float d = std::hypot(px, py) - radius;
            // Projects the pixel onto the light direction: t is 0 at the rim facing away from the
            // angle and 1 at the opposite rim. With y pointing down, 60 degrees puts the dark side
            // at the lower right.
            float t = Clamp01(0.5f + 0.5f * (px * lx + py * ly) / radius);
            Plot(canvas, x, y, Mix(light, dark, t), EdgeCoverage(d));
        }
}

void Line(Canvas* canvas, float x1, float y1, float x2, float y2, float thickness, Rgb colour, float alpha) {
    float half = thickness * 0.5f;
    int xa = static_cast<int>(std::floor(std::min(x1, x2) - half - 1));
    int xb = static_cast<int>(std::ceil(std::max(x1, x2) + half + 1));
    int ya = static_cast<int>(std::floor(std::min(y1, y2) - half - 1));
    int yb = static_cast<int>(std::ceil(std::max(y1, y2) + half + 1));
    float dx = x2 - x1, dy = y2 - y1;
    float length2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            float px = x + 0.5f - x1, py = y + 0.5f - y1;
            // Finds the nearest point on the segment. Limiting t to 0..1 rounds the ends, which
            // reach half the thickness past the end points; equal end points give a dot.
            float t = length2 > 0 ? Clamp01((px * dx + py * dy) / length2) : 0.0f;
            float d = std::hypot(px - t * dx, py - t * dy) - half;
            Plot(canvas, x, y, colour, alpha * EdgeCoverage(d));
        }
}

void FillTriangle(Canvas* canvas, float x1, float y1, float x2, float y2, float x3, float y3, Rgb colour,
                  float alpha) {
    int xa = static_cast<int>(std::floor(std::min({x1, x2, x3}))) - 1;
    int xb = static_cast<int>(std::ceil(std::max({x1, x2, x3}))) + 1;
    int ya = static_cast<int>(std::floor(std::min({y1, y2, y3}))) - 1;
    int yb = static_cast<int>(std::ceil(std::max({y1, y2, y3}))) + 1;
    float area = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    // Takes the winding into account, so corners may come in either order and the inside is still
    // negative.
    float sign = area < 0 ? -1.0f : 1.0f;
    auto edge = [&](float ax, float ay, float bx, float by, float px, float py) {
        float ex = bx - ax, ey = by - ay;
        float len = std::hypot(ex, ey);
        return sign * ((px - ax) * ey - (py - ay) * ex) / (len > 0 ? len : 1.0f);
    };
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A point is inside only if it is inside all three edges, so the largest distance
            // decides.
            float d = std::max({edge(x1, y1, x2, y2, px, py), edge(x2, y2, x3, y3, px, py), edge(x3, y3, x1, y1, px, py)});
            Plot(canvas, x, y, colour, alpha * EdgeCoverage(d));
        }
}

void RoundRect(Canvas* canvas, float left, float top, float right, float bottom, float radius, Rgb colour,
               float alpha) {
    for (int y = static_cast<int>(top) - 1; y <= static_cast<int>(bottom) + 1; ++y)
        for (int x = static_cast<int>(left) - 1; x <= static_cast<int>(right) + 1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Nonzero only within radius of the left or right side. When qy is nonzero as well,
            // the pixel is in a corner and is measured from the arc's centre; elsewhere the
            // straight sides decide.
            float qx = std::max({left + radius - px, px - (right - radius), 0.0f});
            float qy = std::max({top + radius - py, py - (bottom - radius), 0.0f});
            float inside = std::max(std::max(left - px, px - right), std::max(top - py, py - bottom));
            float d = (qx > 0 && qy > 0) ? std::hypot(qx, qy) - radius : inside;
            Plot(canvas, x, y, colour, alpha * EdgeCoverage(d));
        }
}

void DropShadow(Canvas* canvas, int left, int top, int right, int bottom, int size, float strength) {
    Rgb black = {0, 0, 0};
    for (int i = 1; i <= size; ++i) {
        // Fades outwards from half the strength: size 4 at strength 1 gives 0.5, 0.375, 0.25 and
        // 0.125.
        float a = strength * (1.0f - static_cast<float>(i - 1) / size) * 0.5f;
        for (int x = left + i; x < right + i; ++x) Plot(canvas, x, bottom - 1 + i, black, a);
        // Stops one row early because the bottom strip has already darkened the corner.
        for (int y = top + i; y < bottom + i - 1; ++y) Plot(canvas, right - 1 + i, y, black, a);
    }
}

void Paste(Canvas* canvas, const Canvas& source, int x, int y) {
    // Going through Plot drops whatever hangs over the canvas, so negative positions are allowed.
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i) Plot(canvas, x + i, y + j, source.pixels[static_cast<size_t>(j) * source.width + i], 1.0f);
}

Canvas Crop(const Canvas& source, int left, int top, int width, int height) {
    Canvas out = NewCanvas(width, height, {0, 0, 0});
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) out.pixels[static_cast<size_t>(j) * width + i] = PixelAt(source, left + i, top + j);
    return out;
}
