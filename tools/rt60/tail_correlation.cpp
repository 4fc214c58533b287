/*
 * Correlates the two channels over a single stretch of samples chosen from the left channel's
 * decay, so swapping the arguments can change the result. Both channels are high-passed over their
 * full length before the stretch is summed, which keeps the filter's start-up away from its first
 * sample.
 */
#include "tools/rt60/tail_correlation.h"
#include <cmath>
#include "tools/rt60/impulse_decay.h"

namespace {

const double kHighPassHz = 200.0;
const double kLateSeconds = 0.08;

// Two passes of a second-order Butterworth high-pass (24 dB per octave).
std::vector<double> HighPass(const std::vector<float>& input, int sampleRate) {
    const double pi = 3.14159265358979323846;
    double w = 2 * pi * kHighPassHz / sampleRate, alpha = std::sin(w) / std::sqrt(2.0), cosw = std::cos(w);
    double a0 = 1 + alpha;
    double b0 = (1 + cosw) / 2 / a0, b1 = -(1 + cosw) / a0, b2 = b0, a1 = -2 * cosw / a0, a2 = (1 - alpha) / a0;
    std::vector<double> signal(input.begin(), input.end());
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& sample : signal) {
            double y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = sample, y2 = y1, y1 = y;
            // Written in place, so the second pass filters the first one's output, starting from
            // cleared state.
            sample = y;
        }
    }
    return signal;
}

}  // namespace

double TailCorrelation(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
    int first = 0, last = 0;
    // Equal lengths let the left channel's bounds index both channels below.
    if (left.size() != right.size() || !FitStretch(left, &first, &last)) return 0;
    int late = FirstArrival(left) + static_cast<int>(kLateSeconds * sampleRate);
    // At 44100 Hz an arrival at sample 1000 moves an earlier start to 4528.
    if (first < late) first = late;
    if (last - first < 2) return 0;
    std::vector<double> l = HighPass(left, sampleRate), r = HighPass(right, sampleRate);
    double lr = 0, ll = 0, rr = 0;
    for (int i = first; i < last; ++i) lr += l[i] * r[i], ll += l[i] * l[i], rr += r[i] * r[i];
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 0;
}
