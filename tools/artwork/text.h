// Text through FreeType: the printed labels of the panels. Faces are loaded
// once from the DejaVu folder given on the command line.
#pragma once
#include "tools/artwork/canvas.h"

enum FaceKind { kFaceSans = 0, kFaceSansBold, kFaceCondensedBold, kFaceMono, kFaceKinds };

enum TextAlign { kAlignLeft = 0, kAlignCentre, kAlignRight };

int LoadFaces(const char* fontFolder);  // 1 when every face loaded, else 0
void FreeFaces();

int TextWidth(FaceKind face, int pixelSize, const char* text, float tracking = 0.0f);
// Draws text with its baseline at y; x is the left edge, centre or right edge
// by align. Returns the drawn width.
int DrawText(Canvas* canvas, FaceKind face, int pixelSize, float x, int baseline, const char* text, Rgb colour,
             TextAlign align = kAlignLeft, float tracking = 0.0f, float alpha = 1.0f);
// Text that looks printed on metal: a faint dark shadow one pixel below.
int PrintLabel(Canvas* canvas, FaceKind face, int pixelSize, float x, int baseline, const char* text, Rgb colour,
               TextAlign align = kAlignCentre, float tracking = 0.6f);
