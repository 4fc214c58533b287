// The coefficient update. Every stored gain and coefficient carries 1e-30
// except the diffusers' all-pass gain, which must stay exactly 0 to switch a
// diffuser off. Delays in seconds become half-rate samples by truncating the
// exact product of the two single-precision values (formed in double).
// Gains and coefficients are held inside the limits of coefficients.h first.
#include "engine/coefficients.h"
#include <cmath>
#include "engine/delay_memory.h"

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

// A record field as the update takes it: not a finite number counts as 0.
float FieldValue(float x) { return std::isfinite(x) ? x : 0.0f; }

// x held to [-limit, limit] (infinities to the nearest end, not a number to
// 0); a value inside is returned as it is, -0.0 included.
float Limited(float x, float limit) {
    if (x > limit) return limit;
    if (x < -limit) return -limit;
    return x == x ? x : 0.0f;
}

float LoopGain(float field) { return Limited(FieldValue(field), kLoopGainLimit); }
float Level(float field) { return Limited(FieldValue(field), kLevelLimit); }

// Delay in half-rate samples of a value in seconds.
int64_t SecondsToSamples(float halfRate, float seconds) {
    return TruncatedDelay(static_cast<double>(halfRate) * static_cast<double>(seconds));
}

void PlaceComb(DelayLine* line, int64_t delay) {
    line->readPos = PlaceWithDeclick(line, line->writePos, line->readPos, delay);
}

void SetCombGains(DelayLine* line, float feedbackField, float freqRespField) {
    float feedback = LoopGain(feedbackField);
    float freqResp = LoopGain(freqRespField);
    line->gain = feedback + kDenormalGuard;
    line->coef = freqResp + kDenormalGuard;
    line->norm = 1.0f - GuardedMagnitude(freqResp);
}

}  // namespace

// Caller owns the channel.
void UpdateChannelCoefficients(ChannelState* channel, const ChannelParams* p, float halfRate) {
    ForgetNetworkPlan(channel);
    // Pre-delay and colour filter (the colour delay counts samples directly).
    PlaceComb(&channel->preDelayLine, SecondsToSamples(halfRate, p->preDelay));
    PlaceComb(&channel->colorLine, TruncatedDelay(static_cast<double>(p->colorDelay)));
    const float colorCoef = LoopGain(p->colorCoef);
    channel->colorLine.gain = colorCoef + kDenormalGuard;
    channel->colorLine.coef = 1.0f - GuardedMagnitude(colorCoef);

    // Decay and reflection combs: one sample more than the truncated product,
    // so a delay of 0 seconds is a one-sample comb.
    PlaceComb(&channel->decayComb, SecondsToSamples(halfRate, p->decayDelay) + 1);
    SetCombGains(&channel->decayComb, p->decayFeedback, p->decayFreqResp);
    for (int i = 0; i < kReflectionCombs; ++i) {
        DelayLine* comb = &channel->refComb[i];
        PlaceComb(comb, SecondsToSamples(halfRate, p->refDelay[i]) + 1);
        SetCombGains(comb, p->refFeedback[i], p->refFreqResp[i]);
    }

    // Diffusers: no + 1 and no de-click ramp; the gain is stored as it is.
    for (int i = 0; i < kDiffusers; ++i) {
        DelayLine* stage = &channel->diffuser[i];
        stage->readPos = Place(stage, stage->writePos, SecondsToSamples(halfRate, p->diffuseDelay[i]));
        const float damping = Limited(FieldValue(p->diffuseDamp[i]), kDampingLimit);
        stage->gain = LoopGain(p->diffuseGain[i]);
        stage->coef = damping + kDenormalGuard;
        stage->norm = 1.0f / (1.0f + GuardedMagnitude(damping));
    }

    // The wet gain is limited as the product: two large finite fields may
    // overflow it, which the limit turns into its end.
    channel->dryGain = Level(p->dryLevel) + kDenormalGuard;
    channel->wetGain = Limited(FieldValue(p->wetLevel) * FieldValue(p->wetTrim), kLevelLimit) + kDenormalGuard;
    channel->colorDirectGain = Level(p->colorDirect) + kDenormalGuard;
    channel->earlyDirectGain = Level(p->earlyDirect) + kDenormalGuard;
}
