/*
 * Turns the command line into a RenderOptions in two passes. The loop takes the arguments from
 * left to right, checks each value by itself and stores it, so a repeated flag replaces its
 * earlier value. The checks after the loop compare flags with one another, which has to wait until
 * all are read because they may come in any order. The first problem ends the parsing with a
 * one-line message, and options may by then be partly filled, so callers must not use them after a
 * 0.
 */
#include "tools/render/render_options.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include "bank/factory_bank.h"

namespace {

// Whole decimal number in [low, high], nothing else in the text.
int ParseInteger(const std::string& text, long low, long high, long* value) {
    // Without this test an empty text would parse as 0 with end at the terminator, and pass
    // wherever 0 is in range.
    if (text.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // strtol reports overflow through errno, which is why it is cleared before the call. In "12x"
    // end stops at the x, so the text is refused.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return 0;
    *value = parsed;
    return 1;
}

// Like ParseInteger, writes *value only on success, so a refused text leaves the caller's default
// alone. The isfinite test is needed because strtod accepts "nan", and NaN would slip through both
// range comparisons.
int ParseSeconds(const std::string& text, double low, double high, double* value) {
    if (text.empty()) return 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) return 0;
    *value = parsed;
    return 1;
}

}  // namespace

// The limits and defaults in this text are typed out, not taken from the constants, so a change to
// kFactoryPresetCount, the automatic tail or a RenderOptions default must be repeated here.
const char* RenderUsage() {
    return "usage: nimbo-render [--input in.wav] [--output out.wav]\n"
           "                    [--preset N] [--chunk FILE.chunk | --bank FILE.bnk]\n"
           "                    [--format pcm16|pcm24|float] [--tail SECONDS|auto] [--strict-channels]\n"
           "                    [--block N] [--outdir DIR] [--plugin PATH]\n"
           "       nimbo-render --list-presets [--bank FILE.bnk]\n"
           "       nimbo-render --gallery DIR\n"
           "  --preset N        factory preset 1 to 73, or preset N of the --bank file (default 1)\n"
           "  --chunk FILE      a 584-byte preset record, as a host saves it\n"
           "  --bank FILE       a bank file (.bnk) saved by the plug-in\n"
           "  --format F        output samples: pcm16 (dithered), pcm24 or float (default: as the input)\n"
           "  --tail T          seconds of tail after the input (0 to 600, default 3), or auto:\n"
           "                    until the output stays below -90 dBFS for one second (at most 60 s)\n"
           "  --strict-channels refuse input with more than two channels (default: render channels 1 and 2)\n"
           "  --block N         frames per process call, 1 to 1048576 (default 512)\n"
           "  --gallery DIR     impulse responses of every factory preset: one contact sheet and a CSV\n"
           "exit codes: 0 done, 1 a file failed, 2 a bad argument\n";
}

int ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error) {
    // Returns 0 so that each refusal below can store its message and leave in one statement.
    auto fail = [error](const std::string& text) {
        *error = text;
        return 0;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            options->help = true;
            continue;
        }
        if (flag == "--list-presets") {
            options->listPresets = true;
            continue;
        }
        if (flag == "--strict-channels") {
            options->strictChannels = true;
            continue;
        }
        // This table and the chain of branches below must list the same flags. A name missing here
        // is refused as unknown before its branch is reached; a name without a branch would
        // swallow its value silently.
        static const char* const kWithValue[] = {"--input", "--output", "--preset", "--chunk", "--bank", "--plugin",
                                                 "--outdir", "--tail", "--block", "--format", "--gallery"};
        bool known = false;
        for (const char* name : kWithValue) known = known || flag == name;
        if (!known && flag.rfind("-", 0) != 0)
            return fail("'" + flag + "' is not an option: files go after --input, --output, --chunk or --bank");
        if (!known) return fail("unknown option '" + flag + "' (nimbo-render --help lists them)");
        if (i + 1 >= argc) return fail(flag + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--input --output"
        // names a file called --output. Advancing i keeps the loop from reading the value as a
        // flag.
        const std::string value = argv[++i];
        if (flag == "--input") {
            options->input = value;
        } else if (flag == "--output") {
            options->output = value;
        } else if (flag == "--chunk") {
            options->chunkFile = value;
        } else if (flag == "--bank") {
            options->bankFile = value;
        } else if (flag == "--plugin") {
            options->plugin = value;
        } else if (flag == "--outdir") {
            options->outdir = value;
        } else if (flag == "--gallery") {
            options->gallery = value;
        } else if (flag == "--preset") {
            long number;
            // The upper limit is loose because a --bank file may still follow; the factory limit
            // is applied after the loop.
            if (!ParseInteger(value, 1, 1000000, &number))
                return fail("--preset: '" + value + "' is not a preset number (1 to 73 for the factory bank)");
            options->preset = static_cast<int>(number);
            options->presetGiven = true;
        } else if (flag == "--block") {
            long frames;
            if (!ParseInteger(value, 1, 1 << 20, &frames))
                return fail("--block: '" + value + "' is not a block size (1 to 1048576 frames)");
            options->block = static_cast<int>(frames);
        } else if (flag == "--tail") {
            if (value == "auto") {
                // The last --tail wins: "auto" and then "5" gives a fixed 5 s, because a number
                // switches the automatic tail off again.
                options->tailAuto = true;
            } else if (!ParseSeconds(value, 0.0, 600.0, &options->tailSeconds)) {
                return fail("--tail: '" + value + "' is not a tail (0 to 600 seconds, or auto)");
            } else {
                options->tailAuto = false;
            }
        } else if (flag == "--format") {
            if (value == "pcm16") options->format = SampleFormat::kPcm16;
            else if (value == "pcm24") options->format = SampleFormat::kPcm24;
            else if (value == "float") options->format = SampleFormat::kFloat;
            else return fail("--format: '" + value + "' is not a format (pcm16, pcm24 or float)");
        }
    }
    if (!options->chunkFile.empty() && !options->bankFile.empty())
        return fail("--chunk and --bank: give one of them, not both");
    // presetGiven tells an explicit "--preset 1" from the default of 1, which must not clash with
    // --chunk.
    if (!options->chunkFile.empty() && options->presetGiven)
        return fail("--chunk and --preset: a chunk file holds one preset; give one of them");
    // Applies to the factory bank alone: --preset 74 is refused here, but goes through with
    // --bank.
    if (options->bankFile.empty() && options->chunkFile.empty() && options->preset > kFactoryPresetCount)
        return fail("--preset: " + std::to_string(options->preset) + " is not a factory preset (1 to " +
                    std::to_string(kFactoryPresetCount) + ")");
    if (!options->gallery.empty() && (!options->input.empty() || !options->chunkFile.empty() ||
                                      !options->bankFile.empty() || options->listPresets))
        return fail("--gallery renders the factory presets on its own; give it without --input, --chunk, --bank or "
                    "--list-presets");
    return 1;
}
