// Reading the user's sound files and writing the renders: any channel count
// and sample format in, stereo WAV out in the input's own format or the one
// asked for, 16-bit with TPDF dither, peaks above full scale reported and
// clipped (never wrapped), and the file written under a temporary name and
// renamed at the end, so a failed render leaves no half file behind.
#pragma once
#include <cstdint>
#include <string>
#include "tools/render/demo_signal.h"
#include "tools/render/render_options.h"

struct InputFile {
    StereoSignal signal;   // mono fed to both sides; channels 1 and 2 of more
    int channels = 0;      // as the file has them
    SampleFormat format = SampleFormat::kFloat;  // the file's own: PCM 16, PCM 24, float for anything else
    std::string formatName;  // libsndfile's name of the file's sample format
};

// 1 with the file read; 0 with `error` saying why.
int ReadInputFile(const std::string& path, InputFile* file, std::string* error);

struct WriteReport {
    int64_t aboveFullScale = 0;  // samples whose magnitude is above 1.0
    double peakDb = -1e9;         // the largest magnitude, in dBFS
};

// The file type follows the output name: ".flac" FLAC, ".aif" or ".aiff"
// AIFF, anything else WAV. 1 when that type holds `format` (not kAsInput);
// 0 with `error` naming the formats it does hold.
int OutputTypeHolds(const std::string& path, SampleFormat format, std::string* error);

// Writes the signal as a stereo file of `format` (not kAsInput), of the type
// its name says. 1 when the file is complete under its name; 0 with `error`
// and no file left.
int WriteOutputFile(const std::string& path, const StereoSignal& signal, SampleFormat format, WriteReport* report,
                    std::string* error);

const char* FormatName(SampleFormat format);
