// The body of one channel's block process (see channel_process.h), included
// by each code path's translation unit. Everything here has internal
// linkage, so each path keeps its own copy, built with its own instruction
// set.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "engine/channel_process.h"
#include "engine/coefficients.h"
#include "engine/network.h"

namespace {

// Entry j of each table: old + (j + 1) x (new - old) / 48.
struct RampTables {
    float table[kRampValues][kRampLength];
};

void BuildRamp(const float oldValues[kRampValues], const float newValues[kRampValues], RampTables* ramp) {
    for (int i = 0; i < kRampValues; ++i) {
        float step = (newValues[i] - oldValues[i]) * 0.020833334f;
        for (int j = 0; j < kRampLength; ++j)
            ramp->table[i][j] = oldValues[i] + static_cast<float>(j + 1) * step;
    }
}

// Dry and wet gain of sample j of a stretch.
struct StoredMix {
    float dry, wet;
    float Dry(int) const { return dry; }
    float Wet(int) const { return wet; }
    StoredMix From(int) const { return *this; }
};

struct RampedMix {
    const float* dry;
    const float* wet;
    float Dry(int j) const { return dry[j]; }
    float Wet(int j) const { return wet[j]; }
    RampedMix From(int offset) const { return RampedMix{dry + offset, wet + offset}; }
};

// Per-tick multiplier tables gathered from the ramp for one stretch, in
// ramp-table order (the dry and wet rows stay unused: they go per sample).
struct TickRamp {
    float value[kRampValues][kRampLength / 2 + 1];  // the ticks of at most 48 samples
};

inline float Guarded(float x) { return x + kDenormalGuard; }

// Samples of one stretch (at most 2 x kMaxRunTicks + 1): smoother, network,
// hold, smoother, mix. Only the two smoothers are serial, and their loops do
// nothing else: the guard, the wet and dry products and the final sums are
// separate passes the compiler vectorises. Each smoother carries its half,
// 0.5 x memory, which is both the next sample's feedback and what leaves it.
// The input is read in full before the first output is written, so in and
// out may be the same buffer.
// Returns the stretch's ticks.
template <bool Accumulate, typename Mix, typename M>
int RunStretch(ChannelState* channel, const Mix& mix, const RampedStages<M>& stages, NetworkPlan* plan,
               SectionChains* chains, const float* in, float* out, int samples) {
    NIMBO_MARK(kMarkOutside);
    float x[2 * kMaxRunTicks + 1];  // the guarded input
#pragma GCC unroll 4
    for (int j = 0; j < samples; ++j) x[j] = Guarded(in[j]);
    NIMBO_MARK(kMarkGuard);

    // Input smoother; every sample with phase 0 gives one tick's input v,
    // half the smoother's memory.
    float copy[kMaxRunTicks];
    const int phase = channel->phase;
    const int first = phase;                // the sample of the first tick
    const int pairs = (samples - first) / 2;  // ticks followed by a held sample
    const int ticks = pairs + ((samples - first) & 1);
    float* const inLine = network::InputInLine(channel->preDelayLine, ticks);
    float* const v = inLine ? inLine : copy;
    float smooth = channel->inputSmooth;
    float half = 0.5f * smooth;
    if (phase == 1) {
        smooth = x[0] + half;
        half = 0.5f * smooth;
    }
    const float* xp = x + first;
#pragma GCC unroll 4
    for (int t = 0; t < pairs; ++t, xp += 2) {
        smooth = xp[0] + half;
        half = 0.5f * smooth;
        v[t] = half;
        smooth = xp[1] + half;
        half = 0.5f * smooth;
    }
    if (ticks > pairs) {
        smooth = xp[0] + half;
        half = 0.5f * smooth;
        v[pairs] = half;
    }
    channel->inputSmooth = smooth;
    channel->phase = (phase + samples) & 1;
    NIMBO_MARK(kMarkInSmoother);

    float held[kMaxRunTicks];
    if (ticks > 0) RunNetwork(channel, stages, plan, chains, v, held, ticks);
#pragma GCC unroll 4
    for (int t = 0; t < ticks; ++t) held[t] = held[t] * mix.Wet(first + 2 * t);

    // Hold each wet value for two samples through the output smoother; what
    // leaves it is half its memory.
    float smoothed[2 * kMaxRunTicks + 1];
    float hold = channel->heldWet;
    float outSmooth = channel->outputSmooth;
    half = 0.5f * outSmooth;
    if (phase == 1) {
        outSmooth = hold + half;
        half = 0.5f * outSmooth;
        smoothed[0] = half;
    }
    float* sp = smoothed + first;
#pragma GCC unroll 4
    for (int t = 0; t < pairs; ++t, sp += 2) {
        hold = held[t];
        outSmooth = hold + half;
        half = 0.5f * outSmooth;
        sp[0] = half;
        outSmooth = hold + half;
        half = 0.5f * outSmooth;
        sp[1] = half;
    }
    if (ticks > pairs) {
        hold = held[pairs];
        outSmooth = hold + half;
        half = 0.5f * outSmooth;
        sp[0] = half;
    }
    channel->heldWet = hold;
    channel->outputSmooth = outSmooth;
    NIMBO_MARK(kMarkHold);

    // The dry path and the smoothed wet path into the output.
#pragma GCC unroll 4
    for (int j = 0; j < samples; ++j) {
        float result = x[j] * mix.Dry(j) + smoothed[j];
        out[j] = Accumulate ? out[j] + result : result;
    }
    NIMBO_MARK(kMarkMix);
    return ticks;
}

// Ticks the channel can run before any of its 34 positions reaches its end
// (at least 1: every position is before its end between stretches). A
// diffuser switched off does not move its positions, and the colour filter
// and the decay comb wrap a one-behind line longer than a run themselves
// (network::WrapsItself).
int LineRoom(const ChannelState& channel) {
    ptrdiff_t room = PTRDIFF_MAX;
    auto limit = [&room](const DelayLine& line) {
        room = std::min(room, line.end - line.readPos);
        room = std::min(room, line.end - line.writePos);
    };
    limit(channel.preDelayLine);
    if (!network::WrapsItself(channel.decayComb)) limit(channel.decayComb);
    if (!network::WrapsItself(channel.colorLine)) limit(channel.colorLine);
    for (const DelayLine& line : channel.refComb) limit(line);
    for (const DelayLine& line : channel.diffuser)
        if (!network::IsSwitchedOff(line.gain)) limit(line);
    return static_cast<int>(std::min<ptrdiff_t>(room, INT32_MAX));
}

void WrapPositions(ChannelState* channel) {
    for (int i = 0; i < kChannelLines; ++i) {
        DelayLine* line = ChannelLine(channel, i);
        if (line->readPos == line->end) line->readPos = line->start;
        if (line->writePos == line->end) line->writePos = line->start;
    }
}

// Cuts a section into stretches inside which no position reaches its
// line's end and no run is longer than the plan's cap; positions are wrapped
// only when the room before the nearest end (kept in the channel's plan
// from call to call) is used up.
template <bool Accumulate, typename Mix, typename M, typename StretchStart>
void RunSection(ChannelState* channel, const Mix& mix, const RampedStages<M>& stages, NetworkPlan* plan,
                const float* in, float* out, int32_t count, StretchStart stretchStart) {
    SectionChains chains;
    int lineRoom = channel->plan.lineRoom > 0 ? channel->plan.lineRoom : LineRoom(*channel);
    int offset = 0;  // the stretch's first sample in the section
    while (count > 0) {
        const int room = std::min(lineRoom, plan->cap);
        int samples = static_cast<int>(std::min<int32_t>(count, 2 * room + channel->phase));
        stretchStart(offset, samples);
        lineRoom -= RunStretch<Accumulate>(channel, mix.From(offset), stages, plan, &chains, in, out, samples);
        if (lineRoom == 0) {
            WrapPositions(channel);
            lineRoom = LineRoom(*channel);
        }
        in += samples;
        out += samples;
        offset += samples;
        count -= samples;
    }
    channel->plan.lineRoom = lineRoom;
}

// The longest run of a section of `count` samples: a section this short
// runs in runs no cap would shorten; 0 for a longer one (PlanNetwork).
int ShortSectionCap(int32_t count) { return count < 2 * kMinRunTicks ? static_cast<int>(count / 2 + 1) : 0; }

// A section of samples that uses the stored values, with the channel's
// kept plan, made again when stale or made for other runs.
template <bool Accumulate>
void RunStoredSection(ChannelState* channel, const float* in, float* out, int32_t count) {
    if (count <= 0) return;
    NetworkPlan* plan = &channel->plan;
    const int shortCap = ShortSectionCap(count);
    if (!plan->valid || plan->lanes != kLanes || plan->shortCap != shortCap) {
        if (plan->valid) ReturnPlanMemory(channel, *plan);
        PlanNetwork(channel, true, shortCap ? shortCap : kMaxRunTicks, shortCap == 0, plan);
        plan->shortCap = shortCap;
    }
    StoredMix mix{channel->dryGain, channel->wetGain};
    RampedStages<StoredMultipliers> stages{StoredMultipliers::Colour(channel->colorLine),
                                           {StoredMultipliers(channel->refComb[0]), StoredMultipliers(channel->refComb[1]),
                                            StoredMultipliers(channel->refComb[2])},
                                           StoredMultipliers(channel->decayComb)};
    RunSection<Accumulate>(channel, mix, stages, plan, in, out, count, [](int, int) {});
}

// The first min(48, n) samples of a call that ran the coefficient update:
// sample j uses ramp entry j; the network's multipliers of each tick are the
// entries of the sample on which the tick runs.
template <bool Accumulate>
void RunRampSection(ChannelState* channel, const RampTables& ramp, const float* in, float* out, int32_t count) {
    TickRamp tickRamp;
    auto comb = [&tickRamp](int row) {  // gain, coef and norm rows of one comb
        return TickTables{tickRamp.value[row], tickRamp.value[row + 1], tickRamp.value[row + 2]};
    };
    RampedStages<TickTables> stages;
    stages.color = TickTables{tickRamp.value[kColorGain], nullptr, tickRamp.value[kColorNorm]};
    for (int i = 0; i < kFirstTierCombs; ++i) stages.ref[i] = comb(kRefFirst + 3 * i);
    stages.decay = comb(kDecayFirst);
    RampedMix mix{ramp.table[kDry], ramp.table[kWet]};
    ForgetNetworkPlan(channel);  // (the update that starts a ramp has already)
    NetworkPlan plan;  // for this section alone
    PlanNetwork(channel, false, static_cast<int>(count / 2 + 1), false, &plan);
    RunSection<Accumulate>(channel, mix, stages, &plan, in, out, count, [&](int offset, int samples) {
        int ticks = 0;
        for (int j = channel->phase == 1 ? 1 : 0; j < samples; j += 2, ++ticks)
            for (int i = kColorGain; i < kRampValues; ++i) tickRamp.value[i][ticks] = ramp.table[i][offset + j];
    });
    ReturnPlanMemory(channel, plan);
}

// A channel without lines (after a failed Configure) plays its dry path only.
template <bool Accumulate>
void RunDryOnly(const ChannelState& channel, const RampTables* ramp, const float* in, float* out, int32_t count) {
    for (int32_t j = 0; j < count; ++j) {
        float dry = (ramp && j < kRampLength) ? ramp->table[kDry][j] : channel.dryGain;
        float result = Guarded(in[j]) * dry;
        out[j] = Accumulate ? out[j] + result : result;
    }
}

template <bool Accumulate>
void ProcessChannelIn(ChannelState* channel, const float* oldValues, const float* in, float* out, int32_t count) {
    RampTables ramp;
    if (oldValues) {
        float newValues[kRampValues];
        CaptureValues(*channel, newValues);
        BuildRamp(oldValues, newValues, &ramp);
    }
    if (!channel->plan.valid && !ChannelHasLines(channel)) {  // a valid plan was made for the lines there are
        RunDryOnly<Accumulate>(*channel, oldValues ? &ramp : nullptr, in, out, count);
        return;
    }
    int32_t ramped = oldValues ? std::min<int32_t>(count, kRampLength) : 0;
    if (ramped > 0) RunRampSection<Accumulate>(channel, ramp, in, out, ramped);
    RunStoredSection<Accumulate>(channel, in + ramped, out + ramped, count - ramped);
}

inline void ProcessChannelBody(ChannelState* channel, const float* oldValues, const float* in, float* out,
                               int32_t count, int accumulate) {
    if (accumulate)
        ProcessChannelIn<true>(channel, oldValues, in, out, count);
    else
        ProcessChannelIn<false>(channel, oldValues, in, out, count);
}

}  // namespace
