#include "editor/logic/echo_diagram.h"
#include <cmath>
#include <cstdio>
#include "widgets/logic/record_int.h"

namespace {

// Pixel coordinates stay within what every GDI accepts; anything further out
// is off the 248-pixel display anyway.
const int kCoordinateLimit = 30000;
const int64_t kMaxEchoCount = 1000000000000000;

// value truncated toward zero and limited in double first (NaN gives the
// lower limit, off the display), so the conversion to int is always defined.
int LimitedPixel(double value) { return TQ2CTL_LimitedInt(value, -kCoordinateLimit, kCoordinateLimit); }

// Echo j of a comb (j = 1 is the first): it comes j delays after the start
// with amplitude feedback^j. Both are computed from j directly, so that any
// echo can be looked at without running through the ones before it.
struct EchoTrain {
    double delay, feedback, range;
    EchoGeometry geometry;

    int Offset(int64_t j) const { return LimitedPixel(static_cast<double>(j) * delay * geometry.scaleX); }
    int Height(int64_t j) const {
        return EchoHeight(std::pow(feedback, static_cast<double>(j)), range, geometry.scaleY);
    }
};

void DrawEcho(const EchoTrain& train, int64_t j, const EchoPainter* painter) {
    const int x = train.geometry.originX + train.Offset(j);
    const int y = train.geometry.axisY;
    painter->echoLine(painter->context, x, y, x, y - train.Height(j));
}

// Every echo 1..count of a comb. The echoes' x positions never decrease
// (never increase for a negative delay) with j, so they fall into runs of
// equal x; every line of a run starts on the zero line and the magnitudes
// fall with j, so the run's first echo is its longest line and, for a
// negative feedback, the second one its longest line of the other sign.
// Those two draw the run's column exactly as all its echoes would. Runs are
// found by bisection, and runs outside the display are skipped, so a comb
// costs at most two lines per column of the display whatever its count.
void DrawAllEchoes(const EchoTrain& train, int64_t count, const EchoPainter* painter) {
    const int direction = train.delay < 0 ? -1 : 1;
    auto key = [&](int64_t j) { return direction * train.Offset(j); };
    const int first = -train.geometry.originX, last = kEchoDisplayWidth - 1 - train.geometry.originX;
    const int lowKey = direction > 0 ? first : -last, highKey = direction > 0 ? last : -first;
    // The first j in [from, count] whose key is at least target, count + 1 when none.
    auto firstAtLeast = [&](int64_t from, int target) {
        int64_t low = from, high = count + 1;
        while (low < high) {
            int64_t middle = low + (high - low) / 2;
            if (key(middle) >= target)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    int64_t j = 1;
    while (j <= count) {
        const int k = key(j);
        if (k > highKey) break;
        if (k < lowKey) {
            j = firstAtLeast(j, lowKey);
            continue;
        }
        const int64_t nextRun = firstAtLeast(j, k + 1);
        DrawEcho(train, j, painter);
        if (train.feedback < 0 && j + 1 < nextRun) DrawEcho(train, j + 1, painter);
        j = nextRun;
    }
}

// The first echo and the slope from its top down to where the echoes have
// fallen by the range.
void DrawFirstEcho(const EchoTrain& train, double time, const EchoPainter* painter) {
    const EchoGeometry& g = train.geometry;
    const int x = g.originX + LimitedPixel(train.delay * g.scaleX);
    const int top = g.axisY - EchoHeight(train.feedback, train.range, g.scaleY);
    painter->echoLine(painter->context, x, g.axisY, x, top);
    painter->echoLine(painter->context, x, g.axisY, x, top);
    painter->echoLine(painter->context, x, top, g.originX + LimitedPixel(g.scaleX * time), g.axisY);
}

void Text(const EchoPainter* painter, int x, int y, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    painter->text(painter->context, x, y, text);
}

}  // namespace

double EchoPasses(double feedback, double range) {
    if (!std::isfinite(feedback) || feedback == 0.0) return 0.0;
    const double magnitude = std::fabs(feedback);
    if (magnitude >= 1.0) return 0.0;  // never falls: no decay time
    const double level = std::pow(10.0, -range / 20.0);
    return std::log(magnitude * level) / std::log(magnitude);
}

double EchoTime(double delay, double passes) { return passes > 0.0 ? delay * passes : 0.0; }

int EchoHeight(double amplitude, double range, double scaleY) {
    if (amplitude == 0.0 || std::isnan(amplitude)) return 0;
    const double level = 20.0 * std::log10(std::fabs(amplitude));
    if (-level > range) return 0;
    const int height = LimitedPixel(scaleY * (range + level));
    return amplitude < 0.0 ? -height : height;
}

EchoGeometry EchoDiagramGeometry(int kind, double rt, double range) {
    EchoGeometry g;
    g.rt = rt;
    g.originX = kEchoBoxX0 + 5;
    g.axisWidth = kEchoBoxX1 - kEchoBoxX0 - (kind == kReflectionDisplay ? 90 : 70);
    g.axisY = (kEchoBoxY0 + kEchoBoxY1) / 2;
    g.scaleX = rt > 0.0 ? g.axisWidth / rt : 0.0;
    g.scaleY = (kEchoBoxY1 - kEchoBoxY0 - 6) * 0.5 / range;
    return g;
}

EchoNumbers EchoDiagramNumbers(int kind, const EchoComb* combs, double range) {
    EchoNumbers numbers = {};
    numbers.combCount = kind == kReflectionDisplay ? 3 : 1;
    for (int i = 0; i < numbers.combCount; ++i) {
        numbers.passes[i] = EchoPasses(combs[i].feedback, range);
        numbers.times[i] = EchoTime(combs[i].delay, numbers.passes[i]);
        if (kind == kReflectionDisplay) {
            if (numbers.times[i] > numbers.rt) numbers.rt = numbers.times[i];
        } else {
            numbers.rt = numbers.times[i] > 0.0 ? numbers.times[i] : 0.0;
        }
    }
    return numbers;
}

void DrawEchoDiagram(int kind, const EchoComb* combs, double range, int allEchoes, const EchoPainter* painter) {
    const EchoNumbers numbers = EchoDiagramNumbers(kind, combs, range);
    const EchoGeometry g = EchoDiagramGeometry(kind, numbers.rt, range);

    Text(painter, kEchoBoxX1 - 80, kEchoBoxY1 - 20, "RT : %0.5fs", numbers.rt);
    for (int i = 0; i < numbers.combCount; ++i) {
        const int y = kEchoBoxY0 + 3 + 12 * i;
        Text(painter, kEchoBoxX1 - 80, y, "n=%.2f", numbers.passes[i]);
        Text(painter, kEchoBoxX1 - 37, y, "t=%0.3fs", numbers.times[i]);
    }

    for (int i = 0; i < numbers.combCount; ++i) {
        const double passes = numbers.passes[i];
        if (!(passes > 0.0)) continue;
        const EchoTrain train = {combs[i].delay, combs[i].feedback, range, g};
        if (allEchoes) {
            // passes is finite here (|feedback| < 1): about 1e8 at most.
            const int64_t count = passes < kMaxEchoCount ? static_cast<int64_t>(passes) : kMaxEchoCount;
            if (count > 0) DrawAllEchoes(train, count, painter);
        } else {
            DrawFirstEcho(train, numbers.times[i], painter);
        }
    }

    painter->axisLine(painter->context, g.originX, kEchoBoxY0 + 3, g.originX, kEchoBoxY1 - 3);
    painter->axisLine(painter->context, g.originX, g.axisY, g.originX + g.axisWidth, g.axisY);
}
