#include "tools/render/resample.h"
#include <samplerate.h>
#include <cmath>
#include <vector>

int RenderRateFor(int rate) {
    if (rate >= kLowestDirectRate && rate <= kHighestDirectRate) return rate;
    return rate % 11025 == 0 || 11025 % rate == 0 ? 44100 : 48000;
}

int ResampleSignal(const StereoSignal& in, int rate, StereoSignal* out, std::string* error) {
    const double ratio = static_cast<double>(rate) / in.sampleRate;
    const size_t frames = in.left.size();
    const size_t wanted = static_cast<size_t>(std::llround(static_cast<double>(frames) * ratio));
    std::vector<float> interleaved(frames * 2), converted((wanted + 64) * 2);
    for (size_t i = 0; i < frames; ++i) {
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
    const size_t got = std::min(wanted, static_cast<size_t>(data.output_frames_gen));
    for (size_t i = 0; i < got; ++i) {
        out->left[i] = converted[2 * i];
        out->right[i] = converted[2 * i + 1];
    }
    return 1;
}
