/*
 * Picks a render rate and converts stereo signals between rates: interleave, run libsamplerate
 * once over the whole signal, split again.
 */
#include "tools/render/resample.h"
#include <samplerate.h>
#include <cmath>
#include <vector>

int RenderRateFor(int rate) {
    if (rate >= kLowestDirectRate && rate <= kHighestDirectRate) return rate;
    // Both directions of the family count: 352800 is 32 times 11025 and 2205 is a fifth of it, so
    // both give 44100; 8000 gives 48000.
    return rate % 11025 == 0 || 11025 % rate == 0 ? 44100 : 48000;
}

int ResampleSignal(const StereoSignal& in, int rate, size_t wanted, StereoSignal* out, std::string* error) {
    const double ratio = static_cast<double>(rate) / in.sampleRate;
    // The converter ends its output about where the input ends: a few frames
    // of silence after the input let it deliver every frame asked for.
    const size_t frames = in.left.size() + static_cast<size_t>(std::ceil(1.0 / ratio)) + 1;
    // The 64 spare output frames keep the converter from being cut off right at the wanted length.
    std::vector<float> interleaved(frames * 2, 0.0f), converted((wanted + 64) * 2);
    for (size_t i = 0; i < in.left.size(); ++i) {
        interleaved[2 * i] = in.left[i];
        interleaved[2 * i + 1] = in.right[i];
    }
    SRC_DATA data{};
    data.data_in = interleaved.data();
    data.input_frames = static_cast<long>(frames);
    data.data_out = converted.data();
    data.output_frames = static_cast<long>(wanted + 64);
    data.src_ratio = ratio;
    data.end_of_input = 1;
    int status = src_simple(&data, SRC_SINC_BEST_QUALITY, 2);
    if (status != 0) {
        *error = std::string("resampling failed: ") + src_strerror(status);
        return 0;
    }
    out->sampleRate = rate;
    out->left.assign(wanted, 0.0f);
    out->right.assign(wanted, 0.0f);
    // Takes no more than was asked for; if the converter gives fewer frames, the rest stay at the
    // zeros assigned above.
    const size_t got = std::min(wanted, static_cast<size_t>(data.output_frames_gen));
    for (size_t i = 0; i < got; ++i) {
        out->left[i] = converted[2 * i];
        out->right[i] = converted[2 * i + 1];
    }
    return 1;
}
