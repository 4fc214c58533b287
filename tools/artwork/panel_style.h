// The look shared by every piece of artwork: dark anodised aluminium with a
// fine horizontal grain, engraved section frames, screws, recessed wells
// under the controls, light printed labels and an amber accent.
#pragma once
#include "tools/artwork/canvas.h"
#include "tools/artwork/text.h"

namespace look {
const Rgb kPanelTop = {58, 62, 68};
const Rgb kPanelBottom = {38, 41, 46};
const Rgb kLabel = {206, 210, 214};
const Rgb kDimLabel = {140, 146, 152};
const Rgb kAccent = {240, 160, 48};
const Rgb kEdgeLight = {150, 156, 164};
const Rgb kEdgeDark = {8, 9, 11};
const Rgb kWell = {20, 22, 25};
const Rgb kLcdLight = {190, 206, 150};
const Rgb kLcdDark = {150, 170, 112};
}  // namespace look

// The anodised plate over the whole canvas with a raised outer edge.
void DrawPlate(Canvas* canvas, unsigned seed);
// A cross-head screw of the given radius centred at (cx, cy).
void DrawScrew(Canvas* canvas, float cx, float cy, float radius, float angleDegrees);
// Screws in the four corners, inset by `inset` pixels.
void DrawCornerScrews(Canvas* canvas, int inset);
// An engraved frame line around a group of controls, with an optional title
// set into its top edge.
void DrawSection(Canvas* canvas, int left, int top, int right, int bottom, const char* title);
// The recess a control sits in: a dark well slightly larger than the control.
void DrawWell(Canvas* canvas, int x, int y, int width, int height, int margin);
// The recess and the scale of a knob whose 32 x 32 picture sits at (x, y);
// the dial runs clockwise from 220 to 319 degrees (counter-clockwise from +x).
void DrawKnobSeat(Canvas* canvas, int x, int y, int ticks, float scaleRadius = 21.5f);
// A small light on the plate (the on-state is drawn by the buttons themselves).
void DrawHairline(Canvas* canvas, int x1, int y1, int x2, int y2);
