/*
 * Measures the reverb tail of every factory preset and lays the results out as one picture and one
 * CSV table. Each preset is rendered with the same unit impulse, and its decay curves, echo
 * density and tail correlation are kept in a PresetDecay. Drawing starts only when all presets are
 * measured, so a plug-in failure leaves earlier gallery files as they were. The picture is written
 * first, and the table only if that succeeded.
 */
#include "tools/render/gallery.h"
#include <cairo.h>
#include <cstdio>
#include <unistd.h>
#include <vector>
#include "bank/factory_bank.h"
#include "tools/render/decay_plot.h"
#include "tools/render/plugin_render.h"
#include "tools/rt60/listening_checks.h"

namespace {

const int kRate = 44100;
const double kResponseSeconds = 20.0;  // the longest factory tails fall 60 dB in about 13 s
// The bottom of every plot, and also the divisor that turns dB into height, so it must stay below
// zero.
const double kFloorDb = -90.0;

// Filled by position in WriteFactoryGallery, so the order of the fields matters there.
struct PresetDecay {
    std::string name;
    DecayCurve left, right;
    EchoDensity densityLeft, densityRight;
    double tailCorrelation;
};

// Empty when no listening check failed. The red mark and the CSV column both come from here and so
// cannot disagree.
std::string Flags(const PresetDecay& decay) {
    return ListeningFlags(decay.densityLeft, decay.densityRight, decay.tailCorrelation);
}

// One cell of the sheet: the preset's name and RT60, both channels' decay
// curves on the axes every cell shares (0 to 20 s, 0 to -90 dB).
void DrawCell(cairo_t* cr, const PresetDecay& decay, int number, double x0, double y0, double width, double height) {
    // The 34 pixels above the plot hold the two text lines, with baselines at 16 and 29; the other
    // sides keep a margin of 8.
    const double left = x0 + 8, right = x0 + width - 8, top = y0 + 34, bottom = y0 + height - 8;
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.16);
    cairo_rectangle(cr, x0 + 2, y0 + 2, width - 4, height - 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.27, 0.30);
    cairo_set_line_width(cr, 1.0);
    for (int db = 0; db >= static_cast<int>(kFloorDb); db -= 30) {
        // Both values are zero or negative, so the quotient runs from 0 at the top to 1 at the
        // bottom: -30 dB lies a third of the way down.
        double y = top + (bottom - top) * db / kFloorDb;
        // Cairo centres a line on its coordinates, so the half pixel lets a line of width 1 fill a
        // single row when y is whole.
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, right, y + 0.5);
    }
    for (int t = 0; t <= static_cast<int>(kResponseSeconds); t += 5) {
        double x = left + (right - left) * t / kResponseSeconds;
        cairo_move_to(cr, x + 0.5, top);
        cairo_line_to(cr, x + 0.5, bottom);
    }
    // One stroke draws all the grid lines gathered above, in the one colour and width set before
    // them.
    cairo_stroke(cr);

    char label[96];
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
    // snprintf cuts a long name to the buffer instead of overrunning it.
    std::snprintf(label, sizeof label, "%d  %s", number, decay.name.c_str());
    cairo_move_to(cr, left, y0 + 16);
    cairo_show_text(cr, label);
    cairo_set_font_size(cr, 10);
    std::snprintf(label, sizeof label, "RT60 L %.2f s  R %.2f s  corr %.2f", decay.left.rt60, decay.right.rt60,
                  decay.tailCorrelation);
    cairo_set_source_rgb(cr, 0.7, 0.72, 0.75);
    cairo_move_to(cr, left, y0 + 29);
    cairo_show_text(cr, label);
    if (!Flags(decay).empty()) {  // a listening check failed: a red mark in the corner
        cairo_set_source_rgb(cr, 0.95, 0.25, 0.2);
        cairo_rectangle(cr, right - 8, y0 + 8, 8, 8);
        cairo_fill(cr);
    }

    cairo_set_line_width(cr, 1.4);
    const DecayCurve* curves[2] = {&decay.left, &decay.right};
    for (int side = 0; side < 2; ++side) {
        if (side == 0)
            cairo_set_source_rgb(cr, 0.45, 0.80, 1.00);
        else
            cairo_set_source_rgb(cr, 1.00, 0.70, 0.40);
        const DecayCurve& curve = *curves[side];
        for (size_t w = 0; w < curve.schroederDb.size(); ++w) {
            double t = w * curve.windowSeconds;
            // Values under the floor are held at it, so a curve that has reached -120 dB runs
            // along the bottom edge and not into the cell below.
            double db = curve.schroederDb[w] < kFloorDb ? kFloorDb : curve.schroederDb[w];
            // Time and level scale to the plot area: 10 s and -45 dB fall in its centre.
            double x = left + (right - left) * t / kResponseSeconds, y = top + (bottom - top) * db / kFloorDb;
            if (w == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        // Stroked inside the loop, because cairo applies the colour at the stroke and each side
        // has its own.
        cairo_stroke(cr);
    }
}

// Writes through a temporary name and renames it at the end.
template <typename Writer>
int WriteReplacing(const std::string& path, Writer write) {
    // The temporary name is in the same folder, so the rename stays on one file system and
    // replaces the old file in one step. A failed write removes the temporary and leaves the old
    // file alone.
    std::string temporary = path + ".partial";
    if (!write(temporary)) {
        unlink(temporary.c_str());
        return 0;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int WriteFactoryGallery(const PluginLibrary& library, const std::string& dir, std::string* error) {
    std::vector<PresetDecay> decays;
    StereoSignal impulse;
    impulse.sampleRate = kRate;
    // 20 s at 44100 Hz are 882000 samples, all zero but the first of each side.
    impulse.left.assign(static_cast<size_t>(kRate * kResponseSeconds), 0.0f);
    impulse.right = impulse.left;
    impulse.left[0] = impulse.right[0] = 1.0f;
    for (int n = 1; n <= kFactoryPresetCount; ++n) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(n), &record);
        // Left in, the direct impulse would count in the energy and put a step at the start of the
        // backward-integrated curve.
        record.left.dryLevel = record.right.dryLevel = 0.0f;  // the reverb alone
        StereoSignal response;
        // No extra tail is asked for: the silence after the impulse already gives the response its
        // 20 s.
        if (!RenderThroughPlugin(library, record, impulse, 512, TailSetting{false, 0.0}, &response)) {
            *error = "the plug-in made no effect";
            return 0;
        }
        decays.push_back(PresetDecay{record.name, AnalyseDecay(response.left, kRate),
                                     AnalyseDecay(response.right, kRate), MeasureEchoDensity(response.left, kRate),
                                     MeasureEchoDensity(response.right, kRate),
                                     TailCorrelation(response.left, response.right, kRate)});
    }

    // Rounds up so that a part-filled last row still gets its space: 10 presets need (10 + 8) / 9
    // = 2 rows.
    const int columns = 9, rows = (kFactoryPresetCount + columns - 1) / columns;
    const double cellWidth = 230, cellHeight = 140, header = 50;
    const int width = static_cast<int>(columns * cellWidth), height = static_cast<int>(header + rows * cellHeight);
    int ok = WriteReplacing(dir + "/factory-decays.png", [&](const std::string& path) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.08, 0.09, 0.10);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 18);
        cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
        cairo_move_to(cr, 12, 30);
        cairo_show_text(cr, "Nimbo-V1 factory presets: backward-integrated decay, 0 to 20 s, 0 to -90 dB");
        cairo_set_font_size(cr, 12);
        // The legend's two colours are typed in again here and must match the ones DrawCell uses
        // for the left and right curves.
        cairo_set_source_rgb(cr, 0.45, 0.80, 1.00);
        cairo_move_to(cr, width - 230, 30);
        cairo_show_text(cr, "left");
        cairo_set_source_rgb(cr, 1.00, 0.70, 0.40);
        cairo_move_to(cr, width - 190, 30);
        cairo_show_text(cr, "right");
        cairo_set_source_rgb(cr, 0.6, 0.62, 0.65);
        cairo_move_to(cr, width - 140, 30);
        cairo_show_text(cr, "grid: 5 s, 30 dB");
        cairo_move_to(cr, width - 640, 30);
        cairo_show_text(cr, "corr: tail correlation L/R; red mark: see flags in the CSV");
        // Fills the sheet row by row: index 10 is preset 11, in column 1 of row 1, with its corner
        // at x 230 and y 190.
        for (size_t i = 0; i < decays.size(); ++i)
            DrawCell(cr, decays[i], static_cast<int>(i + 1), (i % columns) * cellWidth,
                     header + static_cast<double>(i / columns) * cellHeight, cellWidth, cellHeight);
        cairo_destroy(cr);
        // Cairo keeps a failed surface in an error state and reports it here, so this one status
        // also covers a surface that could not be created.
        cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return status == CAIRO_STATUS_SUCCESS;
    });
    ok = ok && WriteReplacing(dir + "/factory-rt60.csv", [&](const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file) return false;
        // The names in this heading must keep the order of the values printed below.
        std::fprintf(file,
                     "preset,name,rt60_left_s,rt60_right_s,echo_density_100ms_left,echo_density_100ms_right,"
                     "density_fall_left,density_fall_right,tail_correlation,flags\n");
        for (size_t i = 0; i < decays.size(); ++i) {
            const PresetDecay& d = decays[i];
            // Name and flags are quoted so that a comma inside them does not split the column. The
            // density columns take the last window of each profile.
            std::fprintf(file, "%zu,\"%s\",%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,\"%s\"\n", i + 1, d.name.c_str(),
                         d.left.rt60, d.right.rt60, d.densityLeft.profile[kDensityWindows - 1],
                         d.densityRight.profile[kDensityWindows - 1], d.densityLeft.largestFall,
                         d.densityRight.largestFall, d.tailCorrelation, Flags(d).c_str());
        }
        // Buffered text may reach the disk only at the close, so a full disk can first show up
        // here.
        return std::fclose(file) == 0;
    });
    if (!ok) *error = dir + ": cannot write the gallery there";
    return ok;
}
