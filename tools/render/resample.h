// Resampling a stereo stream with libsamplerate's best-quality sinc
// converter, for input rates the plug-in cannot run at: into the render rate
// on the way in, back to the file's rate on the way out.
//
// The converter is fed its input a block at a time and holds back what its
// filter still needs; what it gives is the same, sample for sample, as one
// conversion of the whole signal. Each stream ends at an exact length (the
// converter's output cut there, or padded with silence), as the whole-signal
// conversion ended it: the input followed by a few frames of silence, then
// the end of the input.
#pragma once
#include <samplerate.h>
#include <cstdint>
#include <string>
#include <vector>
#include "tools/render/stereo_source.h"

// The plug-in passes nothing at or below this rate; renders of files above
// the upper one are not worth their cost either. Between them, the renderer
// runs at the file's own rate.
const int kLowestDirectRate = 11001;
const int kHighestDirectRate = 192000;
// Rates a file may have at all (libsamplerate converts up to 256:1).
const int kLowestFileRate = 1000;
const int kHighestFileRate = 768000;

// The rate to render a file of `rate` at: the rate itself when the plug-in
// runs well there, otherwise 44100 Hz for the 11025 Hz family and 48000 Hz
// for every other rate.
int RenderRateFor(int rate);

// How long a resampled stream is.
enum class ResampledLength {
    kScaledUp,    // ceil(input frames x out rate / in rate): never shorter than the input
    kScaledNear,  // the input's duration in output frames, rounded to the nearest
    kFileAndTail, // the file's frames plus a tail at the output rate
};

// The file's frames, as far as they are known (for kFileAndTail).
struct FileProgress {
    const int64_t* framesRead;
    const bool* ended;
    int64_t tailFrames;
};

struct ResampleStream {
    SRC_STATE* state = nullptr;
    int inRate = 0, outRate = 0;
    double ratio = 1.0;
    StereoSource upstream{};
    ResampledLength length = ResampledLength::kScaledUp;
    FileProgress file{};
    int64_t padFrames = 0;      // silence after the input, before the end of input
    int64_t consumed = 0;       // frames taken from upstream
    int64_t delivered = 0;      // frames given downstream
    bool upstreamEnded = false, endGiven = false, converterDone = false;
    std::vector<float> inLeft, inRight, interleaved;  // one chunk of input
    std::vector<float> converted;                     // output not yet given, interleaved
    size_t convertedStart = 0, convertedEnd = 0;       // in frames
};

// A stream of `upstream` (at inRate) at outRate. 1, or 0 with `error`.
int OpenResampleStream(ResampleStream* stream, StereoSource upstream, int inRate, int outRate, ResampledLength length,
                       FileProgress file, std::string* error);
void CloseResampleStream(ResampleStream* stream);

StereoSource ResampledSource(ResampleStream* stream);
