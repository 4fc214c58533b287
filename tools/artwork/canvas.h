// A floating-point RGB picture and the few drawing operations the artwork is
// made of: fills, gradients, anti-aliased discs, rings and lines, bevels.
// Colours are 0..255 per component; coverage blends with the existing pixel.
#pragma once
#include <vector>

struct Rgb {
    float r, g, b;
};

struct Canvas {
    int width;
    int height;
    std::vector<Rgb> pixels;  // row by row from the top
};

Canvas NewCanvas(int width, int height, Rgb fill);
Rgb Mix(Rgb a, Rgb b, float t);  // t = 0 gives a, 1 gives b
Rgb Shade(Rgb colour, float factor);
Rgb Hex(unsigned value);         // 0xRRGGBB

// Blends colour into pixel (x, y) with the given coverage (0..1); outside: nothing.
void Plot(Canvas* canvas, int x, int y, Rgb colour, float coverage);
Rgb PixelAt(const Canvas& canvas, int x, int y);

void FillRect(Canvas* canvas, int left, int top, int right, int bottom, Rgb colour, float alpha = 1.0f);
void VerticalGradient(Canvas* canvas, int left, int top, int right, int bottom, Rgb from, Rgb to);
void FrameRect(Canvas* canvas, int left, int top, int right, int bottom, Rgb colour, float alpha = 1.0f);

// Raised (depth > 0) or sunken (depth < 0) edge of |depth| pixels inside the rectangle.
void Bevel(Canvas* canvas, int left, int top, int right, int bottom, int depth, Rgb light, Rgb dark,
           float strength);

// Horizontal brushed-metal streaks over the rectangle, deterministic for a seed.
void BrushedStreaks(Canvas* canvas, int left, int top, int right, int bottom, float amount, unsigned seed);

void FillDisc(Canvas* canvas, float cx, float cy, float radius, Rgb colour, float alpha = 1.0f);
void Ring(Canvas* canvas, float cx, float cy, float radius, float thickness, Rgb colour, float alpha = 1.0f);
// A disc lit from the top left: linear gradient from light to dark across it.
void LitDisc(Canvas* canvas, float cx, float cy, float radius, Rgb light, Rgb dark, float angleDegrees);
void Line(Canvas* canvas, float x1, float y1, float x2, float y2, float thickness, Rgb colour,
          float alpha = 1.0f);
void FillTriangle(Canvas* canvas, float x1, float y1, float x2, float y2, float x3, float y3, Rgb colour,
                  float alpha = 1.0f);
void RoundRect(Canvas* canvas, float left, float top, float right, float bottom, float radius, Rgb colour,
               float alpha = 1.0f);

// A drop shadow under a rectangle: soft dark band to the right and below.
void DropShadow(Canvas* canvas, int left, int top, int right, int bottom, int size, float strength);

// Copies source onto the canvas at (x, y).
void Paste(Canvas* canvas, const Canvas& source, int x, int y);
Canvas Crop(const Canvas& source, int left, int top, int width, int height);
