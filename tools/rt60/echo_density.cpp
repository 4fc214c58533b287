/*
 * Cuts the response into consecutive windows from its first arrival, scores each by how many
 * samples exceed that window's own RMS, then scans the early scores for the largest drop.
 * DensityFlagged holds that drop and the last window's score against the header's limits.
 */
#include "tools/rt60/echo_density.h"
#include <cmath>
#include "tools/rt60/impulse_decay.h"

namespace {

const double kGaussianShare = 0.31731050786291415;  // P(|x| > sigma) for Gaussian x

}  // namespace

EchoDensity MeasureEchoDensity(const std::vector<float>& response, int sampleRate) {
    EchoDensity result = {};
    const int window = sampleRate / 100;
    const int start = FirstArrival(response);
    float peak = 0;
    for (float x : response) peak = std::fmax(peak, std::fabs(x));
    for (int w = 0; w < kDensityWindows; ++w) {
        int from = start + w * window, to = from + window;
        // Windows past the end of a short response keep the 0 they were initialised with.
        if (to > static_cast<int>(response.size())) break;
        double energy = 0;
        for (int i = from; i < to; ++i) energy += double(response[i]) * response[i];
        double rms = std::sqrt(energy / window);
        // Below -120 dB of the peak a window holds only the loops' rounding
        // residue, no echo.
        if (!(rms > 1e-6 * peak)) continue;
        int above = 0;
        for (int i = from; i < to; ++i) above += std::fabs(response[i]) > rms;
        // At 44100 Hz a window has 441 samples, so 70 above the RMS score 70 / 139.9, about 0.5.
        result.profile[w] = above / (window * kGaussianShare);
    }
    double highest = 0;
    for (int w = 0; w < kDensityRiseWindows; ++w) {
        // After a high of 0.9, a window at 0.55 counts as a fall of 0.05, not 0.35.
        double fall = std::fmin(highest, kDenseLevel) - result.profile[w];
        if (fall > result.largestFall) result.largestFall = fall;
        highest = std::fmax(highest, result.profile[w]);
    }
    return result;
}

int DensityFlagged(const EchoDensity& density) {
    return density.largestFall > kDensityFallAllowed || density.profile[kDensityWindows - 1] < kDensityFloor;
}
