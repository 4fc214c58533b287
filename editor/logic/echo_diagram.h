// The echo diagrams of the ACI panel's displays: for a channel's reflection
// combs REF 1 to REF 3 (reflection display) or its decay comb (decay display),
// how many passes through a comb an echo needs to fall by the display's range
// in decibels (n), how long that takes (t = delay x n), the longest of those
// (RT), and the lines and texts that draw it into a 248 x 96 display.
// Window-free; user-interface thread (pure functions over values the caller
// passes).
//
// The record's values may be anything (a chunk or a bank file holds any
// float), so every quantity is computed in double and limited before it
// becomes a pixel coordinate; a feedback of magnitude 1 or more, or not
// finite, has no decay time (n = 0) and draws no echo.
#pragma once
#include <cstdint>

enum EchoDisplayKind { kReflectionDisplay = 0, kDecayDisplay = 1 };

enum {
    kEchoDisplayWidth = 248,
    kEchoDisplayHeight = 96,
    // The diagram's box inside the display.
    kEchoBoxX0 = 5,
    kEchoBoxY0 = 5,
    kEchoBoxX1 = 240,
    kEchoBoxY1 = 90,
    kEchoMaxCombs = 3,
};

// One comb as the display sees it: delay in seconds and feedback.
struct EchoComb {
    float delay;
    float feedback;
};

// Scales and positions of a diagram.
struct EchoGeometry {
    double rt;      // seconds: the longest decay time shown
    int originX;    // x of the time axis' origin
    int axisWidth;  // pixels of the time axis
    int axisY;      // y of the amplitude zero line
    double scaleX;  // pixels per second, 0 when rt is 0
    double scaleY;  // pixels per decibel
};

// n: passes until an echo lies `range` decibels below the first one,
// 1 + ln(10^(-range/20)) / ln|feedback|; 0 for a feedback of exactly 0, of
// magnitude 1 or more, or not finite.
double EchoPasses(double feedback, double range);

// t of a comb: delay x passes, 0 when there are no passes.
double EchoTime(double delay, double passes);

// Height in pixels of an echo of amplitude a above the zero line (negative:
// below it): trunc(scaleY x (range + 20 log10|a|)), 0 when the echo lies more
// than `range` decibels down or a is 0.
int EchoHeight(double amplitude, double range, double scaleY);

// The geometry of a display of the given kind with decay time rt.
EchoGeometry EchoDiagramGeometry(int kind, double rt, double range);

// Where the drawing goes: texts in font 2 and palette colour 0, echo lines
// with the pen of palette colour 11, axes with the pen of palette colour 0.
// A line runs from (x1, y1) up to, not including, (x2, y2).
struct EchoPainter {
    void* context;
    void (*text)(void* context, int x, int y, const char* text);
    void (*echoLine)(void* context, int x1, int y1, int x2, int y2);
    void (*axisLine)(void* context, int x1, int y1, int x2, int y2);
};

// What a diagram shows as numbers.
struct EchoNumbers {
    int combCount;
    double passes[kEchoMaxCombs];
    double times[kEchoMaxCombs];
    double rt;
};

// The numbers of a display: kReflectionDisplay takes three combs (RT is the
// largest t), kDecayDisplay one (RT is t when positive, else 0).
EchoNumbers EchoDiagramNumbers(int kind, const EchoComb* combs, double range);

// Draws the diagram of a display (the background bitmap is the caller's):
// the texts "RT : %0.5fs", "n=%.2f" and "t=%0.3fs", the echo lines, the axes.
// With allEchoes every echo of a comb is drawn, with at most two lines per
// pixel column of the display (the longest up and the longest down: the same
// picture as one line per echo, which could be millions); otherwise the first
// echo and the slope down to the point where the echoes have fallen by range.
void DrawEchoDiagram(int kind, const EchoComb* combs, double range, int allEchoes, const EchoPainter* painter);
