// The coefficient update. Every stored gain and coefficient carries 1e-30
// except the diffusers' all-pass gain, which must stay exactly 0 to switch a
// diffuser off. Delays in seconds become half-rate samples by truncating the
// exact product of the two single-precision values (formed in double).
// Every field is first held to what the controls and the factory bank can
// produce (engine/field_ranges.h), so that a damaged record plays no louder
// than a real one; inside its range a field is taken bit for bit.
#include "engine/coefficients.h"
#include <cmath>
#include "engine/delay_memory.h"
#include "engine/field_ranges.h"

int64_t TruncatedDelay(double samples) {
    const double limit = 4611686018427387904.0;  // 2^62
    if (samples != samples) return -1;
    if (samples >= limit) return static_cast<int64_t>(limit);
    if (samples <= -limit) return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(samples);  // truncates toward zero
}

float GuardedMagnitude(float x) {
    float shifted = x + kDenormalGuard;
    return shifted >= 0.0f ? shifted : kDenormalGuard - x;
}

namespace {

// A gain or coefficient field as the update takes it: held to its range; not
// a finite number counts as 0, which lies inside every gain's range (no
// feedback, a flat loop filter, a diffuser switched off, a silent level).
float Gain(float field, int index) {
    return std::isfinite(field) ? HeldToRange(field, ProducibleRange(index)) : 0.0f;
}

// A delay field as the update takes it: held to its range; not a finite
// number is passed on as it is, and selects its line's full length.
float Delay(float field, int index) {
    return std::isfinite(field) ? HeldToRange(field, ProducibleRange(index)) : field;
}

// Delay in half-rate samples of a value in seconds.
int64_t SecondsToSamples(float halfRate, float seconds, int index) {
    return TruncatedDelay(static_cast<double>(halfRate) * static_cast<double>(Delay(seconds, index)));
}

void PlaceComb(DelayLine* line, int64_t delay) {
    line->readPos = PlaceWithDeclick(line, line->writePos, line->readPos, delay);
}

void SetCombGains(DelayLine* line, float feedbackField, int feedbackIndex, float freqRespField, int freqRespIndex) {
    float feedback = Gain(feedbackField, feedbackIndex);
    float freqResp = Gain(freqRespField, freqRespIndex);
    line->gain = feedback + kDenormalGuard;
    line->coef = freqResp + kDenormalGuard;
    line->norm = 1.0f - GuardedMagnitude(freqResp);
}

}  // namespace

// Caller owns the channel.
void UpdateChannelCoefficients(ChannelState* channel, const ChannelParams* p, float halfRate) {
    ForgetNetworkPlan(channel);
    // Pre-delay and colour filter (the colour delay counts samples directly).
    PlaceComb(&channel->preDelayLine, SecondsToSamples(halfRate, p->preDelay, kParamPreDelay));
    PlaceComb(&channel->colorLine, TruncatedDelay(static_cast<double>(Delay(p->colorDelay, kParamColorDelay))));
    const float colorCoef = Gain(p->colorCoef, kParamColorCoef);
    channel->colorLine.gain = colorCoef + kDenormalGuard;
    channel->colorLine.coef = 1.0f - GuardedMagnitude(colorCoef);

    // Decay and reflection combs: one sample more than the truncated product,
    // so a delay of 0 seconds is a one-sample comb.
    PlaceComb(&channel->decayComb, SecondsToSamples(halfRate, p->decayDelay, kParamDecayDelay) + 1);
    SetCombGains(&channel->decayComb, p->decayFeedback, kParamDecayFeedback, p->decayFreqResp, kParamDecayFreqResp);
    for (int i = 0; i < kReflectionCombs; ++i) {
        DelayLine* comb = &channel->refComb[i];
        PlaceComb(comb, SecondsToSamples(halfRate, p->refDelay[i], RefDelayParam(i)) + 1);
        SetCombGains(comb, p->refFeedback[i], RefFeedbackParam(i), p->refFreqResp[i], RefFreqRespParam(i));
    }

    // Diffusers: no + 1 and no de-click ramp; the gain is stored as it is.
    for (int i = 0; i < kDiffusers; ++i) {
        DelayLine* stage = &channel->diffuser[i];
        const int64_t delay = SecondsToSamples(halfRate, p->diffuseDelay[i], DiffuseDelayParam(i));
        stage->readPos = Place(stage, stage->writePos, delay);
        const float damping = Gain(p->diffuseDamp[i], DiffuseDampParam(i));
        stage->gain = Gain(p->diffuseGain[i], DiffuseGainParam(i));
        stage->coef = damping + kDenormalGuard;
        stage->norm = 1.0f / (1.0f + GuardedMagnitude(damping));
    }

    // The wet gain is the product of two held fields: at most 1.9952623 x
    // 0.055 in magnitude.
    channel->dryGain = Gain(p->dryLevel, kParamDryLevel) + kDenormalGuard;
    channel->wetGain = Gain(p->wetLevel, kParamWetLevel) * Gain(p->wetTrim, kParamWetTrim) + kDenormalGuard;
    channel->colorDirectGain = Gain(p->colorDirect, kParamColorDirect) + kDenormalGuard;
    channel->earlyDirectGain = Gain(p->earlyDirect, kParamEarlyDirect) + kDenormalGuard;
}
