// The renderer's command line: every flag, its allowed values, and the
// message that names the flag when a value is wrong.
#pragma once
#include <string>

// Output sample format; kAsInput takes the input file's own.
enum class SampleFormat { kAsInput, kPcm16, kPcm24, kFloat };

struct RenderOptions {
    std::string input, output, chunkFile, bankFile, plugin, gallery, outdir = "out";
    int preset = 1;
    bool presetGiven = false;
    bool listPresets = false;
    bool strictChannels = false;  // refuse more than two channels instead of taking the first two
    bool tailAuto = false;
    double tailSeconds = 3.0;
    int block = 512;
    SampleFormat format = SampleFormat::kAsInput;
    bool help = false;
};

enum {
    kExitOk = 0,
    kExitFailed = 1,  // a file could not be read, loaded or written
    kExitUsage = 2,   // a bad argument
};

// Longest automatic tail, and the level and the time it must stay below.
const double kAutoTailMostSeconds = 60.0;
const double kAutoTailFloorDb = -90.0;
const double kAutoTailQuietSeconds = 1.0;

// 1 when the arguments make sense; otherwise 0 with `error` holding one line
// that names the flag and what it allows.
int ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The usage text (for --help and after a usage error).
const char* RenderUsage();
