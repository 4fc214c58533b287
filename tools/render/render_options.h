// The renderer's command line: every flag, its allowed values, and the
// message that names the flag when a value is wrong. Flags take their value
// as the next argument or after '=' (--tail=auto).
#pragma once
#include <string>
#include <vector>

// Output sample format; kAsInput takes the input file's own.
enum class SampleFormat { kAsInput, kPcm16, kPcm24, kFloat };

// The peak --normalize brings the output to when no level is given.
const double kDefaultNormalizeDb = -1.0;

struct RenderOptions {
    std::vector<std::string> inputs;  // one render per file; more than one needs outputDir
    std::string output, outputDir, chunkFile, bankFile, plugin, gallery, outdir = "out";
    int preset = 1;
    bool presetGiven = false;
    std::string presetText;  // as typed, checked once every flag is known
    bool listPresets = false;
    bool strictChannels = false;  // refuse more than two channels instead of taking the first two
    bool tailAuto = true;
    double tailSeconds = 0.0;     // with tailAuto false
    int block = 512;
    int jobs = 0;  // inputs of --output-dir rendered at once; 0: as many as the process has cores
    SampleFormat format = SampleFormat::kAsInput;
    // Levels for this render: the record's wet and dry levels of both
    // channels (set as the editor's level knobs set them), a gain on the
    // output, or the output's peak brought to a level.
    bool wetGiven = false, dryGiven = false, gainGiven = false, normalize = false;
    double wetDb = 0.0, dryDb = 0.0, gainDb = 0.0, normalizeDb = kDefaultNormalizeDb;
    bool quiet = false;  // no progress line and no summary
    bool help = false, version = false;
};

enum {
    kExitOk = 0,
    kExitFailed = 1,  // a file could not be read, loaded or written
    kExitUsage = 2,   // a bad argument
};

// The automatic tail: rendered after the input until the output has stayed
// below the floor (relative to the peak of the input the plug-in receives)
// for the quiet time, at most the longest tail.
const double kAutoTailMostSeconds = 60.0;
const double kAutoTailFloorDb = -90.0;
const double kAutoTailQuietSeconds = 1.0;

// The most jobs --jobs takes (kMostRendersAtOnce in output_target.h).
const int kMostJobs = 128;

// Ranges of the level flags. The wet and dry knobs of the editor run from
// -512 dB to +6 dB.
const double kLevelLowestDb = -512.0, kLevelHighestDb = 6.0;
const double kGainLowestDb = -100.0, kGainHighestDb = 40.0;
const double kNormalizeLowestDb = -100.0, kNormalizeHighestDb = 0.0;

// 1 when the arguments make sense; otherwise 0 with `error` holding one line
// that names the flag and what it allows.
int ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The usage text (for --help and after a usage error).
const char* RenderUsage();

// "nimbo-render 1.0.0 (libsndfile-..., libsamplerate ...)".
std::string RenderVersion();
