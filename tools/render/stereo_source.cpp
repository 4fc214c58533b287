/*
 * Serves a signal held in memory as a pull stream, with the caller's SignalReader carrying the
 * read position from call to call.
 */
#include "tools/render/stereo_source.h"
#include <algorithm>
#include <cstring>

namespace {

int64_t PullSignal(void* context, float* left, float* right, int64_t frames, std::string*) {
    SignalReader* reader = static_cast<SignalReader*>(context);
    const size_t size = reader->signal->left.size();
    // The inner min keeps the subtraction from wrapping below zero; 1000 samples read 900 far give
    // 100 of 512 frames, then 0.
    const size_t count = std::min(static_cast<size_t>(frames), size - std::min(size, reader->at));
    if (count > 0) {
        std::memcpy(left, reader->signal->left.data() + reader->at, count * sizeof(float));
        std::memcpy(right, reader->signal->right.data() + reader->at, count * sizeof(float));
    }
    reader->at += count;
    return static_cast<int64_t>(count);
}

}  // namespace

StereoSource SignalSource(SignalReader* reader) { return StereoSource{PullSignal, reader}; }
