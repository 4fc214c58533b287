// Resampling a stereo signal with libsamplerate's best-quality sinc
// converter, for input rates the plug-in cannot run at.
#pragma once
#include <string>
#include "tools/render/demo_signal.h"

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

// `in` at `rate`, exactly `frames` frames long (what the converter gives
// for the input followed by silence). 1, or 0 with `error`.
int ResampleSignal(const StereoSignal& in, int rate, size_t frames, StereoSignal* out, std::string* error);
