// A stereo stream pulled a block at a time: the stages of a render (the
// file, the resampler, the plug-in) each read the one before them this way,
// so only a few blocks of the sound are in memory at once.
#pragma once
#include <cstdint>
#include <string>
#include "tools/render/demo_signal.h"

struct StereoSource {
    // Fills up to `frames` frames of left and right; fewer only at the end
    // of the stream. -1 on a failure, with `error`.
    int64_t (*pull)(void* context, float* left, float* right, int64_t frames, std::string* error);
    void* context;
};

inline int64_t Pull(const StereoSource& source, float* left, float* right, int64_t frames, std::string* error) {
    return source.pull(source.context, left, right, frames, error);
}

// A signal held in memory, read from its start.
struct SignalReader {
    const StereoSignal* signal;
    size_t at;
};

StereoSource SignalSource(SignalReader* reader);
