// Palettised BMP output: reduces a canvas to at most 256 (or 16) colours and
// writes a bottom-up BITMAPINFOHEADER file of 8 (or 4) bits per pixel.
#pragma once
#include "tools/artwork/canvas.h"

// Writes the canvas with a palette of at most `colours` entries (16 or 256).
// Pure black and pure white are always exact entries, so masks and the
// black surround of round pictures survive the reduction. Returns 1 or 0.
int WritePalettedBmp(const Canvas& canvas, int colours, const char* path);
