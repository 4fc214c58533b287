/*
 * Renders a preset's impulse response through the engine in blocks, and reduces a response to
 * decay figures. The decay figures rest on one curve, the energy still to come at each sample in
 * dB below the total. FitStretch picks the part of that curve to fit, and DecayTime fits a line to
 * it and extends the line to 60 dB. Silence ends in a decay time of 0, not an error.
 */
#include "tools/rt60/impulse_decay.h"
#include <cmath>
#include "instance/engine.h"
#include "instance/block_protocol.h"
#include "instance/reverb_state.h"

ImpulseResponse RenderImpulse(const PresetRecord& record, float sampleRate, int samples) {
    ImpulseResponse response;
    Engine** slot = NewEngineSlot();
    if (!slot) return response;
    *slot = CreateEngine();
    if (!*slot || !Configure(*slot, sampleRate, 2)) {
        RequestEngineDestroy(slot);  // destroys what was made and frees the slot
        return response;
    }
    CopyInRecord(*slot, &record);
    // A new record's gains ramp in over the first samples; let that happen on
    // silence, or the impulse meets the ramp's start (the dry gain of the
    // Engine's first record) instead of the record's own.
    const int kBlock = 512;
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), scratchL(kBlock), scratchR(kBlock);
    ProcessReplace(slot, inL.data(), inR.data(), scratchL.data(), scratchR.data(), 64);
    Clear(*slot);
    response.left.resize(samples);
    response.right.resize(samples);
    for (int start = 0; start < samples; start += kBlock) {
        int n = samples - start < kBlock ? samples - start : kBlock;
        // The 1 must be overwritten after the first block, since inL and inR are reused and the
        // impulse would otherwise repeat every 512 samples.
        inL[0] = inR[0] = start == 0 ? 1.0f : 0.0f;
        ProcessReplace(slot, inL.data(), inR.data(), &response.left[start], &response.right[start], n);
    }
    RequestEngineDestroy(slot);
    return response;
}

ImpulseResponse RenderReverbAlone(PresetRecord record, float sampleRate, int samples) {
    // The record is a by-value copy, so the caller's dry levels stay as they were.
    record.left.dryLevel = record.right.dryLevel = 0.0f;
    return RenderImpulse(record, sampleRate, samples);
}

int FirstArrival(const std::vector<float>& response) {
    float peak = 0;
    for (float x : response) peak = std::fmax(peak, std::fabs(x));
    // For silence the threshold is 0 and sample 0 already meets it.
    for (size_t i = 0; i < response.size(); ++i)
        if (std::fabs(response[i]) >= 0.01f * peak) return static_cast<int>(i);
    return 0;
}

double Energy(const std::vector<float>& response, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += double(response[i]) * response[i];
    return sum;
}

namespace {

// The energy decay curve in dB (0 at the start), or empty for no energy.
std::vector<double> DecayCurveDb(const std::vector<float>& response) {
    int n = static_cast<int>(response.size());
    std::vector<double> curve(n);
    double tail = 0;
    // Summing from the end leaves in curve[i] the energy from i onward and in tail the total:
    // samples 2, 1, 1 give 6, 2, 1.
    for (int i = n - 1; i >= 0; --i) curve[i] = tail += double(response[i]) * response[i];
    if (!(tail > 0) || !std::isfinite(tail)) return {};
    // The tiny offset keeps log10 finite where only zeros remain, giving about -3000 dB.
    for (double& level : curve) level = 10 * std::log10(level / tail + 1e-300);
    return curve;
}

const double kFitTopDb = -5, kFitBottomDb = -35;

}  // namespace

int FitStretch(const std::vector<float>& response, int* first, int* last) {
    std::vector<double> curve = DecayCurveDb(response);
    int n = static_cast<int>(curve.size());
    int i = 0;
    while (i < n && curve[i] > kFitTopDb) ++i;
    *first = i;
    while (i < n && curve[i] >= kFitBottomDb) ++i;
    *last = i;
    // Reaching n means the curve never went below the lower limit; a line also needs at least two
    // points, or the slope's denominator would be 0.
    return i < n && *last - *first >= 2;
}

double DecayTime(const std::vector<float>& response, float sampleRate) {
    int first = 0, last = 0;
    if (!FitStretch(response, &first, &last)) return 0;
    std::vector<double> curve = DecayCurveDb(response);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int points = last - first;
    for (int i = first; i < last; ++i) {
        double t = i / double(sampleRate), level = curve[i];
        sx += t, sy += level, sxx += t * t, sxy += t * level;
    }
    // The slope is in dB per second, so -20 gives 3 s.
    double slope = (points * sxy - sx * sy) / (points * sxx - sx * sx);
    return slope < 0 ? -60.0 / slope : 0;
}
