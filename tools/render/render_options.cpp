#include "tools/render/render_options.h"
#include <samplerate.h>
#include <sndfile.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include "bank/factory_bank.h"

#ifndef NIMBO_VERSION
#define NIMBO_VERSION "unknown"
#endif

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

// A finite decimal number in [low, high], nothing else in the text.
int ParseNumber(const std::string& text, double low, double high, double* value) {
    if (text.empty()) return 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) return 0;
    *value = parsed;
    return 1;
}

std::string Range(double low, double high) {
    char text[64];
    std::snprintf(text, sizeof text, "%g to %+g dB", low, high);
    return text;
}

// Flags without a value, and flags with one.
const char* const kSwitches[] = {"--help", "-h", "--list-presets", "--strict-channels", "--quiet", "--version"};
const char* const kWithValue[] = {"--input", "--output", "--output-dir", "--preset", "--chunk", "--bank",
                                  "--plugin", "--outdir", "--tail", "--block", "--format", "--gallery",
                                  "--wet", "--dry", "--gain", "--jobs"};

template <size_t N>
bool OneOf(const std::string& flag, const char* const (&names)[N]) {
    for (const char* name : names)
        if (flag == name) return true;
    return false;
}

// The flags whose value names a file: an empty one is an unset variable.
bool NamesAFile(const std::string& flag) {
    return flag == "--input" || flag == "--output" || flag == "--output-dir" || flag == "--chunk" ||
           flag == "--bank" || flag == "--plugin" || flag == "--outdir" || flag == "--gallery";
}

}  // namespace

const char* RenderUsage() {
    return "usage: nimbo-render [--input in.wav [more.wav ...]] [--output out.wav | --output-dir DIR]\n"
           "                    [--preset N] [--chunk FILE.chunk | --bank FILE.bnk]\n"
           "                    [--wet DB] [--dry DB] [--gain DB | --normalize[=DB]]\n"
           "                    [--format pcm16|pcm24|float] [--tail SECONDS|auto] [--strict-channels]\n"
           "                    [--block N] [--jobs N] [--outdir DIR] [--plugin PATH] [--quiet]\n"
           "       nimbo-render --list-presets [--bank FILE.bnk]\n"
           "       nimbo-render --gallery DIR\n"
           "       nimbo-render --version\n"
           "  --input FILE...   the sounds to render; several need --output-dir\n"
           "  --output FILE     the render: .flac FLAC, .aif/.aiff AIFF, otherwise WAV; '-' (or a pipe or\n"
           "                    a device) is written as a stream, WAV or FLAC\n"
           "  --output-dir DIR  one render per input, under the input's own name\n"
           "  --jobs N          inputs of --output-dir rendered at once, 1 to 128 (default: one per core)\n"
           "  --preset N        factory preset 1 to 73, or preset N of the --bank file (default 1)\n"
           "  --chunk FILE      a 584-byte preset record, as a host saves it\n"
           "  --bank FILE       a bank file (.bnk) saved by the plug-in\n"
           "  --wet DB, --dry DB  the preset's wet and dry levels, both channels (-512 to +6 dB)\n"
           "  --gain DB         gain on the output (-100 to +40 dB)\n"
           "  --normalize[=DB]  the output's peak brought to DB (-100 to 0, default -1 dBFS); renders twice\n"
           "  --format F        output samples: pcm16 (dithered), pcm24 or float (default: as the input)\n"
           "  --tail T          seconds of tail after the input (0 to 600), or auto (the default): until\n"
           "                    the output has stayed 90 dB below the input's peak for one second (at most 60 s)\n"
           "  --strict-channels refuse input with more than two channels (default: render channels 1 and 2)\n"
           "  --block N         frames per process call, 1 to 1048576 (default 512)\n"
           "  --quiet           no progress line and no summary\n"
           "  --gallery DIR     impulse responses of every factory preset: one contact sheet and a CSV\n"
           "exit codes: 0 done, 1 a file failed, 2 a bad argument\n";
}

std::string RenderVersion() {
    return std::string("nimbo-render ") + NIMBO_VERSION + " (" + sf_version_string() + ", libsamplerate " +
           src_get_version() + ")";
}

int ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error) {
    auto fail = [error](const std::string& text) {
        *error = text;
        return 0;
    };
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i], value;
        bool inlineValue = false;
        const size_t equals = flag.find('=');
        if (flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
            inlineValue = true;
        }
        if (flag == "--normalize") {
            // The level is optional: after '=', or as the next argument when
            // that is a number (no flag is).
            options->normalize = true;
            double ignored;
            if (!inlineValue && i + 1 < argc && ParseNumber(argv[i + 1], -1e300, 1e300, &ignored)) {
                value = argv[++i];
                inlineValue = true;
            }
            if (inlineValue && !ParseNumber(value, kNormalizeLowestDb, kNormalizeHighestDb, &options->normalizeDb))
                return fail("--normalize: '" + value + "' is not a peak level (-100 to 0 dBFS)");
            continue;
        }
        if (OneOf(flag, kSwitches)) {
            if (inlineValue) return fail(flag + " takes no value");
            if (flag == "--help" || flag == "-h") options->help = true;
            if (flag == "--version") options->version = true;
            if (flag == "--list-presets") options->listPresets = true;
            if (flag == "--strict-channels") options->strictChannels = true;
            if (flag == "--quiet") options->quiet = true;
            continue;
        }
        const bool known = OneOf(flag, kWithValue);
        if (!known && flag.rfind("-", 0) != 0)
            return fail("'" + flag + "' is not an option: files go after --input, --output, --chunk or --bank");
        if (!known) return fail("unknown option '" + flag + "' (nimbo-render --help lists them)");
        if (!inlineValue) {
            if (i + 1 >= argc) return fail(flag + " needs a value");
            value = argv[++i];
        }
        if (value.empty() && NamesAFile(flag)) return fail(flag + ": the file name is empty");
        if (flag == "--input") {
            options->inputs.push_back(value);
            // More input files may follow, up to the next flag.
            while (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') options->inputs.push_back(argv[++i]);
            if (i + 1 < argc && argv[i + 1][0] == '\0') return fail("--input: a file name is empty");
        } else if (flag == "--output") {
            options->output = value;
        } else if (flag == "--output-dir") {
            options->outputDir = value;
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
            options->presetText = value;
            options->presetGiven = true;
        } else if (flag == "--block") {
            long frames;
            if (!ParseInteger(value, 1, 1 << 20, &frames))
                return fail("--block: '" + value + "' is not a block size (1 to 1048576 frames)");
            options->block = static_cast<int>(frames);
        } else if (flag == "--jobs") {
            long jobs;
            if (!ParseInteger(value, 1, kMostJobs, &jobs))
                return fail("--jobs: '" + value + "' is not a number of jobs (1 to " + std::to_string(kMostJobs) + ")");
            options->jobs = static_cast<int>(jobs);
        } else if (flag == "--tail") {
            if (value == "auto") {
                options->tailAuto = true;
            } else if (!ParseNumber(value, 0.0, 600.0, &options->tailSeconds)) {
                return fail("--tail: '" + value + "' is not a tail (0 to 600 seconds, or auto)");
            } else {
                options->tailAuto = false;
            }
        } else if (flag == "--format") {
            if (value == "pcm16") options->format = SampleFormat::kPcm16;
            else if (value == "pcm24") options->format = SampleFormat::kPcm24;
            else if (value == "float") options->format = SampleFormat::kFloat;
            else return fail("--format: '" + value + "' is not a format (pcm16, pcm24 or float)");
        } else if (flag == "--wet" || flag == "--dry") {
            double* db = flag == "--wet" ? &options->wetDb : &options->dryDb;
            if (!ParseNumber(value, kLevelLowestDb, kLevelHighestDb, db))
                return fail(flag + ": '" + value + "' is not a level (" + Range(kLevelLowestDb, kLevelHighestDb) + ")");
            (flag == "--wet" ? options->wetGiven : options->dryGiven) = true;
        } else if (flag == "--gain") {
            if (!ParseNumber(value, kGainLowestDb, kGainHighestDb, &options->gainDb))
                return fail("--gain: '" + value + "' is not a gain (" + Range(kGainLowestDb, kGainHighestDb) + ")");
            options->gainGiven = true;
        }
    }
    if (options->presetGiven) {
        long number;
        const bool bank = !options->bankFile.empty();
        if (!ParseInteger(options->presetText, 1, 1000000, &number))
            return fail("--preset: '" + options->presetText + "' is not a preset number (" +
                        (bank ? std::string("1 up to the number of presets in the --bank file")
                              : "1 to " + std::to_string(kFactoryPresetCount) + " for the factory bank") +
                        ")");
        options->preset = static_cast<int>(number);
    }
    if (!options->chunkFile.empty() && !options->bankFile.empty())
        return fail("--chunk and --bank: give one of them, not both");
    if (!options->chunkFile.empty() && options->presetGiven)
        return fail("--chunk and --preset: a chunk file holds one preset; give one of them");
    if (options->bankFile.empty() && options->chunkFile.empty() && options->preset > kFactoryPresetCount)
        return fail("--preset: " + std::to_string(options->preset) + " is not a factory preset (1 to " +
                    std::to_string(kFactoryPresetCount) + ")");
    if (!options->gallery.empty() && (!options->inputs.empty() || !options->chunkFile.empty() ||
                                      !options->bankFile.empty() || options->listPresets))
        return fail("--gallery renders the factory presets on its own; give it without --input, --chunk, --bank or "
                    "--list-presets");
    if (options->gainGiven && options->normalize)
        return fail("--gain and --normalize: give one of them (--normalize sets the output's level itself)");
    if (!options->output.empty() && !options->outputDir.empty())
        return fail("--output and --output-dir: give one of them (--output-dir names each output from its input)");
    if (options->inputs.size() > 1 && options->outputDir.empty())
        return fail("--input: " + std::to_string(options->inputs.size()) +
                    " files need --output-dir DIR (one output per input, named from it)");
    if (options->inputs.empty() && !options->outputDir.empty())
        return fail("--output-dir needs --input files to render");
    return 1;
}
