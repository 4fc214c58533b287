/*
 * Turns an impulse response into decay curves and draws two such results, left and right, as a
 * PNG. AnalyseDecay cuts the response into short windows, sums the squares in each and derives
 * both curves from those sums, while the RT60 comes separately from the raw samples through
 * DecayTime. WriteDecayPlot takes two finished curves, chooses a time span from them and paints
 * background, grid, curves and captions in that order. The dB floor ties the halves together:
 * values are clamped to it in the analysis, and the plot's lower edge stands for it.
 */
#include "tools/render/decay_plot.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "tools/rt60/impulse_decay.h"

namespace {

// Both the lowest value ToDb returns and the bottom of the plot's scale, so a clamped value lands
// on the lower edge and not below it.
const double kFloorDb = -100.0;

// The inputs are energies, so the factor is 10 and not 20: a millionth of the reference gives -60
// dB. Zero energy or a zero reference gives the floor, which keeps log10 and the division away
// from zero.
double ToDb(double energy, double reference) {
    if (energy <= 0.0 || reference <= 0.0) return kFloorDb;
    return std::max(kFloorDb, 10.0 * std::log10(energy / reference));
}

}  // namespace

DecayCurve AnalyseDecay(const std::vector<float>& response, int sampleRate) {
    DecayCurve curve;
    curve.windowSeconds = 0.005;
    // At 44100 Hz this is 220.5 cut to 220 samples. The minimum of 1 keeps the division below
    // valid at very low rates.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(curve.windowSeconds * sampleRate));
    // Samples after the last whole window are left out; a response shorter than one window gives
    // empty curves.
    const size_t windows = response.size() / window;
    std::vector<double> energy(windows, 0.0);
    for (size_t w = 0; w < windows; ++w)
        for (size_t i = 0; i < window; ++i) {
            double s = response[w * window + i];
            energy[w] += s * s;
        }
    // max_element of an empty range returns its end, which must not be read, hence the test for no
    // windows.
    const double peak = windows ? *std::max_element(energy.begin(), energy.end()) : 0.0;

    // Backward integration: the energy still to come from each window on.
    std::vector<double> remaining(windows + 1, 0.0);
    // Energies 4, 2, 1 become 7, 3, 1, with the extra zero at the end serving as the start of the
    // sum. The test before the decrement lets the unsigned index reach 0 without wrapping.
    for (size_t w = windows; w-- > 0;) remaining[w] = remaining[w + 1] + energy[w];

    curve.shortTimeDb.resize(windows);
    curve.schroederDb.resize(windows);
    for (size_t w = 0; w < windows; ++w) {
        curve.shortTimeDb[w] = ToDb(energy[w], peak);
        // The reference is the total energy, so the curve starts at 0 dB and can't rise; in the
        // example above the second window is 3/7, about -3.7 dB.
        curve.schroederDb[w] = ToDb(remaining[w], remaining[0]);
    }

    // The same figure nimbo-rt60 prints: the fitted -5..-35 dB slope.
    curve.rt60 = DecayTime(response, static_cast<float>(sampleRate));
    return curve;
}

// Both channels are placed in time by the left curve's windowSeconds, so the two must share one
// window length, as results of AnalyseDecay do.
int WriteDecayPlot(const std::string& path, const DecayCurve& left, const DecayCurve& right,
                   const std::string& title) {
    const int width = 1000, height = 520;
    const double plotLeft = 70, plotRight = width - 20, plotTop = 50, plotBottom = height - 60;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);

    cairo_set_source_rgb(cr, 0.08, 0.09, 0.10);
    cairo_paint(cr);

    // Show the decay down to the floor with some room after it, not the silent rest.
    size_t windows = 0;
    // Ends as one past the last window, in either channel, whose integrated decay is more than 1
    // dB above the floor.
    for (const DecayCurve* curve : {&left, &right})
        for (size_t w = 0; w < curve->schroederDb.size(); ++w)
            if (curve->schroederDb[w] > kFloorDb + 1.0) windows = std::max(windows, w + 1);
    // A quarter more is shown, up to the longer curve's end: 400 windows become 501, about 2.5 s.
    windows = std::min(std::max(left.shortTimeDb.size(), right.shortTimeDb.size()), windows + windows / 4 + 1);
    // The half-second minimum also keeps xOf from dividing by zero when both curves are empty.
    const double seconds = std::max(0.5, windows * left.windowSeconds);
    auto xOf = [&](double t) { return plotLeft + (plotRight - plotLeft) * t / seconds; };
    // 0 dB maps to plotTop and the floor to plotBottom; -50 dB falls halfway, at y = 255.
    auto yOf = [&](double db) { return plotTop + (plotBottom - plotTop) * (-db) / -kFloorDb; };

    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1.0);
    char label[96];
    for (int db = 0; db >= static_cast<int>(kFloorDb); db -= 10) {
        cairo_set_source_rgb(cr, 0.22, 0.24, 0.26);
        // Cairo centres a stroke on its path, so the half pixel makes a one-pixel line fill one
        // row instead of blurring over two.
        cairo_move_to(cr, plotLeft, yOf(db) + 0.5);
        cairo_line_to(cr, plotRight, yOf(db) + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
        std::snprintf(label, sizeof label, "%d dB", db);
        cairo_move_to(cr, 12, yOf(db) + 4);
        cairo_show_text(cr, label);
    }
    const double step = seconds > 4 ? 1.0 : seconds > 1.5 ? 0.5 : 0.1;
    // The small allowance keeps the last grid line when repeated adding leaves t a hair above the
    // end.
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        cairo_set_source_rgb(cr, 0.22, 0.24, 0.26);
        cairo_move_to(cr, xOf(t) + 0.5, plotTop);
        cairo_line_to(cr, xOf(t) + 0.5, plotBottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
        std::snprintf(label, sizeof label, "%.1f s", t);
        cairo_move_to(cr, xOf(t) - 12, plotBottom + 18);
        cairo_show_text(cr, label);
    }

    // The values are borrowed from the caller's curves. A null dash with a count of 0 draws a
    // solid line.
    struct Series {
        const std::vector<double>* values;
        double r, g, b, alpha, widthPx;
        const double* dash;
        int dashes;
    };
    const double dash[] = {6.0, 4.0};
    // Drawn in this order, so the dashed decay curves lie on top of the thin, half-transparent
    // energy curves.
    const Series series[] = {
        {&left.shortTimeDb, 0.30, 0.70, 1.00, 0.55, 1.0, nullptr, 0},
        {&right.shortTimeDb, 1.00, 0.55, 0.25, 0.55, 1.0, nullptr, 0},
        {&left.schroederDb, 0.45, 0.80, 1.00, 1.0, 2.2, dash, 2},
        {&right.schroederDb, 1.00, 0.70, 0.40, 1.0, 2.2, dash, 2},
    };
    for (const Series& s : series) {
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.alpha);
        cairo_set_line_width(cr, s.widthPx);
        cairo_set_dash(cr, s.dash, s.dashes, 0);
        // Stops at the right edge of the time axis, since nothing clips the curve to the plot
        // area.
        for (size_t w = 0; w < s.values->size() && w * left.windowSeconds <= seconds; ++w) {
            double x = xOf(w * left.windowSeconds), y = yOf((*s.values)[w]);
            if (w == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);

    cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, plotLeft, 30);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 12);
    std::snprintf(label, sizeof label, "left  RT60 %.2f s", left.rt60);
    cairo_set_source_rgb(cr, 0.45, 0.80, 1.00);
    cairo_move_to(cr, plotRight - 300, 30);
    cairo_show_text(cr, label);
    std::snprintf(label, sizeof label, "right  RT60 %.2f s", right.rt60);
    cairo_set_source_rgb(cr, 1.00, 0.70, 0.40);
    cairo_move_to(cr, plotRight - 150, 30);
    cairo_show_text(cr, label);
    cairo_set_source_rgb(cr, 0.6, 0.62, 0.65);
    cairo_move_to(cr, plotLeft, height - 18);
    cairo_show_text(cr, "thin: energy per 5 ms window (dB re peak)    dashed: backward-integrated decay");

    cairo_destroy(cr);
    // The surface holds its own reference and outlives the context. The status has to be taken
    // before the surface is released.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 1 : 0;
}
