// The body of one channel's block process (see channel_process.h), included
// by each code path's translation unit. Everything here has internal
// linkage, so each path keeps its own copy, built with its own instruction
// set.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "engine/channel_lanes.h"
#include "engine/channel_process.h"
#include "engine/coefficients.h"
#include "engine/network.h"
#include "engine/network_pair.h"
#include "engine/stretch_passes.h"

// The entry points of a code path's translation unit. A 32-bit Windows
// caller keeps the stack aligned to 4 bytes only; there the unit is built to
// take the alignment its vectors need for granted (engine/CMakeLists.txt),
// and its entry points realign the stack once, so that the functions inside
// keep every general register, the frame pointer's too.
#if defined(__i386__) && defined(_WIN32)
#define NIMBO_PATH_ENTRY __attribute__((force_align_arg_pointer))
#else
#define NIMBO_PATH_ENTRY
#endif

namespace {

// Entry j of each table: old + (j + 1) x (new - old) / 48.
struct RampTables {
    float table[kRampValues][kRampLength];
};

void BuildRamp(const float oldValues[kRampValues], const float newValues[kRampValues], RampTables* ramp) {
    for (int i = 0; i < kRampValues; ++i) {
        float step = (newValues[i] - oldValues[i]) * kRampStep;
        for (int j = 0; j < kRampLength; ++j)
            ramp->table[i][j] = oldValues[i] + static_cast<float>(j + 1) * step;
    }
}

// Dry and wet gain of sample j of a stretch.
struct StoredMix {
    static constexpr bool kConstant = true;
    float dry, wet;
    float Dry(int) const { return dry; }
    float Wet(int) const { return wet; }
    StoredMix From(int) const { return *this; }
};

struct RampedMix {
    static constexpr bool kConstant = false;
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

// One channel's part of a stretch: its state, dry and wet gains, stage
// multipliers, plan and chain rows, where its samples come from and go, and
// the output check's flag (set when the stretch wrote a value that is not a
// finite number; never cleared).
template <typename Mix, typename M>
struct StretchChannel {
    ChannelState* channel;
    Mix mix;
    const RampedStages<M>* stages;
    NetworkPlan* plan;
    SectionChains* chains;
    const float* in;
    float* out;
    int32_t* broken;
};

// The wet gain, the hold and the output smoother of a stretch's channels,
// stepped over ticks from..to-1 of channel c once the network's output y of
// those ticks is final (RunNetworks; with both channels in lockstep, inside
// the diffusers' loop where it can). Each wet value is held for two samples
// through the smoother; what leaves it is half its memory. The stretch's
// first sample, when it holds the value of the stretch before, is already
// in `smoothed`.
template <int C, typename Mix>
struct HoldAndSmooth {
    const float* y[C];
    float* smoothed[C];  // from the sample of the first tick
    Mix mix[C];
    int first, pairs;  // the sample of the first tick; the ticks followed by a held sample
    float hold[C], outSmooth[C], half[C];

    // Ticks from..to-1 of channel c.
    [[gnu::noinline]] void operator()(int c, int from, int to) {
        const float* __restrict yc = y[c];
        float* __restrict sp = smoothed[c];
        const Mix& m = mix[c];
        float h = hold[c], os = outSmooth[c], hf = half[c];
        const int full = to < pairs ? to : pairs;
#pragma GCC unroll 4
        for (int t = from; t < full; ++t) {
            h = yc[t] * m.Wet(first + 2 * t);
            os = h + hf;
            hf = 0.5f * os;
            sp[2 * t] = hf;
            os = h + hf;
            hf = 0.5f * os;
            sp[2 * t + 1] = hf;
        }
        if (to > pairs) {  // the last tick, without its held sample
            h = yc[pairs] * m.Wet(first + 2 * pairs);
            os = h + hf;
            hf = 0.5f * os;
            sp[2 * pairs] = hf;
        }
        hold[c] = h;
        outSmooth[c] = os;
        half[c] = hf;
    }

#if defined(__SSE2__)
    // Both channels' smoothers in the lanes of one vector (lane 0 the left
    // channel, lane 1 the right one), tick by tick beside the chains of the
    // loop that steps y a whole step at a time (network_fused.h): their
    // memories in registers from BothLoad to BothStore, each whole step's
    // wet values from BothInputs (from the step's y as the loop holds it,
    // y4: four ticks of each channel to a row), where StepsBoth allows (both
    // channels with their stored gains, a whole step before the last tick);
    // each tick as the scalar ticks compute it.
    static constexpr bool kStepsBoth = C == 2 && Mix::kConstant;
    struct BothState {
        __m128 h, os, hf;
    };
    struct BothInput {
        __m128 wet[kLaneTicks];  // each tick's wet value, in pairs
        float* s0;               // the step's first samples
        float* s1;
    };

    bool StepsBoth(int from) const { return from + kLaneTicks <= pairs; }

    [[gnu::always_inline]] BothState BothLoad() const {
        const int k1 = C - 1;  // (the right channel; C is 2 here)
        return BothState{pairs::Pair(hold[0], hold[k1]), pairs::Pair(outSmooth[0], outSmooth[k1]),
                         pairs::Pair(half[0], half[k1])};
    }

    [[gnu::always_inline]] void BothStore(const BothState& b) {
        const int k1 = C - 1;
        hold[0] = pairs::Lane0(b.h);
        hold[k1] = pairs::Lane1(b.h);
        outSmooth[0] = pairs::Lane0(b.os);
        outSmooth[k1] = pairs::Lane1(b.os);
        half[0] = pairs::Lane0(b.hf);
        half[k1] = pairs::Lane1(b.hf);
    }

    [[gnu::always_inline]] BothInput BothInputs(int from, const __m128 (*y4)[C]) const {
        const int k1 = C - 1;
        BothInput in;
        const __m128 wet0 = _mm_set1_ps(mix[0].Wet(0));
        const __m128 wet1 = _mm_set1_ps(mix[k1].Wet(0));
        for (int q = 0; q < kLaneTicks / 4; ++q)
            pairs::ToPairs(_mm_mul_ps(y4[q][0], wet0), _mm_mul_ps(y4[q][k1], wet1), in.wet + 4 * q);
        in.s0 = smoothed[0] + 2 * from;
        in.s1 = smoothed[k1] + 2 * from;
        return in;
    }

    // Tick k of the step.
    [[gnu::always_inline]] static void BothTick(BothState* b, const BothInput& in, int k) {
        const __m128 halfOf = _mm_set1_ps(0.5f);
        b->h = in.wet[k];
        b->os = _mm_add_ps(b->h, b->hf);
        b->hf = _mm_mul_ps(halfOf, b->os);
        const __m128 held = b->hf;
        b->os = _mm_add_ps(b->h, b->hf);
        b->hf = _mm_mul_ps(halfOf, b->os);
        pairs::StoreSamplePairs(held, b->hf, in.s0 + 2 * k, in.s1 + 2 * k);
    }
#else
    static constexpr bool kStepsBoth = false;
    struct BothState {};
#endif
};

// The networks of a stretch's channels, one after the other (network.h), or
// both in lockstep (network_pair.h), which may step `after` (if any) along
// with the diffusers; 1 when it did.
template <typename Mix, typename M, typename After>
inline bool RunNetworks(StretchChannel<Mix, M> (&c)[1], network::SmootherInput*, float* const* v,
                        float (*y)[kMaxRunTicks], int ticks, After*) {
    RunNetwork(c[0].channel, *c[0].stages, c[0].plan, c[0].chains, v[0], y[0], ticks);
    return false;
}

template <typename Mix, typename M, typename After>
inline bool RunNetworks(StretchChannel<Mix, M> (&c)[2], network::SmootherInput* smoother, float* const* v,
                        float (*y)[kMaxRunTicks], int ticks, After* after) {
    ChannelState* const channel[2] = {c[0].channel, c[1].channel};
    const RampedStages<M>* const stages[2] = {c[0].stages, c[1].stages};
    NetworkPlan* const plan[2] = {c[0].plan, c[1].plan};
    SectionChains* const chains[2] = {c[0].chains, c[1].chains};
    return RunNetworkPair(channel, stages, plan, chains, smoother, v, y, ticks, after);
}

// Samples of one stretch (at most 2 x kMaxRunTicks + 1) of C channels with
// the same phase, in lockstep: smoother, network, hold, smoother, mix. Only
// the two smoothers are serial, and their loops do nothing else but the wet
// product: the guard and the mix with its output check are separate passes
// in vectors (stretch_passes.h). With two channels, each smoother's loop
// carries both channels' chains, which the processor overlaps. Each smoother carries its
// half, 0.5 x memory, which is both the next sample's feedback and what
// leaves it. A channel's input is read in full before its first output is
// written, so its in and out may be the same buffer.
// Returns the stretch's ticks.
template <int C, bool Accumulate, typename Mix, typename M>
int RunStretch(StretchChannel<Mix, M> (&c)[C], int samples) {
    NIMBO_MARK(kMarkOutside);
    float x[C][2 * kMaxRunTicks + 1];  // the guarded input
    for (int k = 0; k < C; ++k) passes::Guard(c[k].in, x[k], samples);
    NIMBO_MARK(kMarkGuard);

    // Input smoother; every sample with phase 0 gives one tick's input v,
    // half the smoother's memory.
    float copy[C][kMaxRunTicks];
    const int phase = c[0].channel->phase;
    const int first = phase;                // the sample of the first tick
    const int pairs = (samples - first) / 2;  // ticks followed by a held sample
    const int ticks = pairs + ((samples - first) & 1);
    float* v[C];
    float smooth[C], half[C];
    ChannelState* channels[C];
    for (int k = 0; k < C; ++k) channels[k] = c[k].channel;
    for (int k = 0; k < C; ++k) {
        float* const inLine = network::InputInLine(c[k].channel->preDelayLine, ticks);
        v[k] = inLine ? inLine : copy[k];
        smooth[k] = c[k].channel->inputSmooth;
        half[k] = 0.5f * smooth[k];
        if (phase == 1) {
            smooth[k] = x[k][0] + half[k];
            half[k] = 0.5f * smooth[k];
        }
    }
    // With both channels, where their input smoothers can run in the loop of
    // their colour filters (network::FrontFuses), the network runs them.
    network::SmootherInput smoother;
    const bool smootherInNetwork = C == 2 && ticks > 0 && network::FrontFuses(channels, ticks);
    if (smootherInNetwork) {
        smoother.pairs = pairs;
        for (int k = 0; k < C; ++k) {
            smoother.x[k] = &x[k][first];
            smoother.smooth[k] = smooth[k];
            smoother.half[k] = half[k];
        }
    }
    const int smoothedPairs = smootherInNetwork ? 0 : pairs;
    const float* xp = &x[0][first];
#pragma GCC unroll 4
    for (int t = 0; t < smoothedPairs; ++t, xp += 2) {
        for (int k = 0; k < C; ++k) {
            const float* xk = xp + k * (2 * kMaxRunTicks + 1);
            smooth[k] = xk[0] + half[k];
            half[k] = 0.5f * smooth[k];
            v[k][t] = half[k];
            smooth[k] = xk[1] + half[k];
            half[k] = 0.5f * smooth[k];
        }
    }
    for (int k = 0; k < C && !smootherInNetwork; ++k) {
        if (ticks > pairs) {
            smooth[k] = xp[k * (2 * kMaxRunTicks + 1)] + half[k];
            half[k] = 0.5f * smooth[k];
            v[k][pairs] = half[k];
        }
    }
    NIMBO_MARK(kMarkInSmoother);

    // The network, then each wet value held for two samples through the
    // output smoother; what leaves it is half its memory. (In long runs of
    // both channels, the network steps the output smoother along with its
    // diffusers: HoldAndSmooth.)
    float held[C][kMaxRunTicks];
    float smoothed[C][2 * kMaxRunTicks + 1];
    float hold[C], outSmooth[C];
    for (int k = 0; k < C; ++k) {
        hold[k] = c[k].channel->heldWet;
        outSmooth[k] = c[k].channel->outputSmooth;
        half[k] = 0.5f * outSmooth[k];
        if (phase == 1) {
            outSmooth[k] = hold[k] + half[k];
            half[k] = 0.5f * outSmooth[k];
            smoothed[k][0] = half[k];
        }
    }
    HoldAndSmooth<C, Mix> along;
    const bool offerAlong = C == 2 && ticks >= kMinRunTicks;  // (in short runs, it costs less on its own)
    if (offerAlong) {
        along.first = first;
        along.pairs = pairs;
        for (int k = 0; k < C; ++k) {
            along.y[k] = held[k];
            along.smoothed[k] = smoothed[k] + first;
            along.mix[k] = c[k].mix;
            along.hold[k] = hold[k];
            along.outSmooth[k] = outSmooth[k];
            along.half[k] = half[k];
        }
    }
    if (ticks > 0 &&
        RunNetworks(c, smootherInNetwork ? &smoother : nullptr, v, held, ticks, offerAlong ? &along : nullptr)) {
        for (int k = 0; k < C; ++k) {
            hold[k] = along.hold[k];
            outSmooth[k] = along.outSmooth[k];
        }
    } else {
        float* sp = &smoothed[0][first];
#pragma GCC unroll 4
        for (int t = 0; t < pairs; ++t, sp += 2) {
            for (int k = 0; k < C; ++k) {
                float* sk = sp + k * (2 * kMaxRunTicks + 1);
                hold[k] = held[k][t] * c[k].mix.Wet(first + 2 * t);
                outSmooth[k] = hold[k] + half[k];
                half[k] = 0.5f * outSmooth[k];
                sk[0] = half[k];
                outSmooth[k] = hold[k] + half[k];
                half[k] = 0.5f * outSmooth[k];
                sk[1] = half[k];
            }
        }
        for (int k = 0; k < C; ++k) {
            if (ticks > pairs) {
                hold[k] = held[k][pairs] * c[k].mix.Wet(first + 2 * pairs);
                outSmooth[k] = hold[k] + half[k];
                half[k] = 0.5f * outSmooth[k];
                sp[k * (2 * kMaxRunTicks + 1)] = half[k];
            }
        }
    }
    for (int k = 0; k < C; ++k) {
        c[k].channel->inputSmooth = smootherInNetwork ? smoother.smooth[k] : smooth[k];
        c[k].channel->phase = (phase + samples) & 1;
        c[k].channel->heldWet = hold[k];
        c[k].channel->outputSmooth = outSmooth[k];
    }
    NIMBO_MARK(kMarkHold);

    // The dry path and the smoothed wet path into the output, checked.
    for (int k = 0; k < C; ++k)
        *c[k].broken |= passes::MixChecked<Accumulate>(x[k], smoothed[k], c[k].mix, c[k].out, samples);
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
// Sets *broken when a value written is not a finite number.
template <bool Accumulate, typename Mix, typename M, typename StretchStart>
void RunSection(ChannelState* channel, const Mix& mix, const RampedStages<M>& stages, NetworkPlan* plan,
                const float* in, float* out, int32_t count, int32_t* broken, StretchStart stretchStart) {
    SectionChains chains;
    int lineRoom = channel->plan.lineRoom > 0 ? channel->plan.lineRoom : LineRoom(*channel);
    int offset = 0;  // the stretch's first sample in the section
    while (count > 0) {
        const int room = std::min(lineRoom, plan->cap);
        int samples = static_cast<int>(std::min<int32_t>(count, 2 * room + channel->phase));
        stretchStart(offset, samples);
        StretchChannel<Mix, M> one[1] = {{channel, mix.From(offset), &stages, plan, &chains, in, out, broken}};
        lineRoom -= RunStretch<1, Accumulate>(one, samples);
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

// The channel's kept plan for a section of `count` samples on the stored
// values, made again when stale or made for other runs.
NetworkPlan* StoredPlan(ChannelState* channel, int32_t count) {
    NetworkPlan* plan = &channel->plan;
    const int shortCap = ShortSectionCap(count);
    if (!plan->valid || plan->lanes != kLanes || plan->shortCap != shortCap) {
        if (plan->valid) ReturnPlanMemory(channel, *plan);
        PlanNetwork(channel, true, shortCap ? shortCap : kMaxRunTicks, shortCap == 0, plan);
        plan->shortCap = shortCap;
    }
    return plan;
}

RampedStages<StoredMultipliers> StoredStages(const ChannelState& channel) {
    return RampedStages<StoredMultipliers>{StoredMultipliers::Colour(channel.colorLine),
                                           {StoredMultipliers(channel.refComb[0]), StoredMultipliers(channel.refComb[1]),
                                            StoredMultipliers(channel.refComb[2])},
                                           StoredMultipliers(channel.decayComb)};
}

// A section of samples that uses the stored values, with the channel's
// kept plan; sets *broken as RunSection does.
template <bool Accumulate>
void RunStoredSection(ChannelState* channel, const float* in, float* out, int32_t count, int32_t* broken) {
    if (count <= 0) return;
    NetworkPlan* plan = StoredPlan(channel, count);
    StoredMix mix{channel->dryGain, channel->wetGain};
    const RampedStages<StoredMultipliers> stages = StoredStages(*channel);
    RunSection<Accumulate>(channel, mix, stages, plan, in, out, count, broken, [](int, int) {});
}

// Both channels' sections on the stored values in lockstep (same phase):
// the stretches end where either channel's room or run cap ends, and each
// channel wraps its positions when its own room is used up. Where a stretch
// ends changes no sample. Sets broken[k] when a value written for channel k
// is not a finite number.
template <bool Accumulate>
void RunStoredPair(ChannelState* const* channel, const float* const* in, float* const* out, int32_t count,
                   int32_t* broken) {
    if (count <= 0) return;
    typedef StretchChannel<StoredMix, StoredMultipliers> Part;
    NetworkPlan* plan[2] = {StoredPlan(channel[0], count), StoredPlan(channel[1], count)};
    const RampedStages<StoredMultipliers> stages[2] = {StoredStages(*channel[0]), StoredStages(*channel[1])};
    SectionChains chains[2];
    Part part[2];
    int lineRoom[2];
    for (int k = 0; k < 2; ++k) {
        part[k] = Part{channel[k], StoredMix{channel[k]->dryGain, channel[k]->wetGain}, &stages[k], plan[k], &chains[k],
                       in[k], out[k], &broken[k]};
        lineRoom[k] = channel[k]->plan.lineRoom > 0 ? channel[k]->plan.lineRoom : LineRoom(*channel[k]);
    }
    while (count > 0) {
        const int room = std::min(std::min(lineRoom[0], plan[0]->cap), std::min(lineRoom[1], plan[1]->cap));
        const int samples = static_cast<int>(std::min<int32_t>(count, 2 * room + channel[0]->phase));
        const int ticks = RunStretch<2, Accumulate>(part, samples);
        for (int k = 0; k < 2; ++k) {
            lineRoom[k] -= ticks;
            if (lineRoom[k] == 0) {
                WrapPositions(channel[k]);
                lineRoom[k] = LineRoom(*channel[k]);
            }
            part[k].in += samples;
            part[k].out += samples;
        }
        count -= samples;
    }
    for (int k = 0; k < 2; ++k) channel[k]->plan.lineRoom = lineRoom[k];
}

// The first min(48, n) samples of a call that ran the coefficient update:
// sample j uses ramp entry j; the network's multipliers of each tick are the
// entries of the sample on which the tick runs.
template <bool Accumulate>
void RunRampSection(ChannelState* channel, const RampTables& ramp, const float* in, float* out, int32_t count,
                    int32_t* broken) {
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
    RunSection<Accumulate>(channel, mix, stages, &plan, in, out, count, broken, [&](int offset, int samples) {
        int ticks = 0;
        for (int j = channel->phase == 1 ? 1 : 0; j < samples; j += 2, ++ticks)
            for (int i = kColorGain; i < kRampValues; ++i) tickRamp.value[i][ticks] = ramp.table[i][offset + j];
    });
    ReturnPlanMemory(channel, plan);
}

// A channel without lines (after a failed Configure) plays its dry path
// only; 1 when a value written is not a finite number.
template <bool Accumulate>
int32_t RunDryOnly(const ChannelState& channel, const RampTables* ramp, const float* in, float* out, int32_t count) {
    int32_t broken = 0;
    for (int32_t j = 0; j < count; ++j) {
        float dry = (ramp && j < kRampLength) ? ramp->table[kDry][j] : channel.dryGain;
        float result = Guarded(in[j]) * dry;
        out[j] = Accumulate ? out[j] + result : result;
        broken |= passes::NotFinite(out[j]);
    }
    return broken;
}

// 1 when a value written is not a finite number.
template <bool Accumulate>
int32_t ProcessChannelIn(ChannelState* channel, const float* oldValues, const float* in, float* out, int32_t count) {
    RampTables ramp;
    if (oldValues) {
        float newValues[kRampValues];
        CaptureValues(*channel, newValues);
        BuildRamp(oldValues, newValues, &ramp);
    }
    if (!channel->plan.valid && !ChannelHasLines(channel))  // a valid plan was made for the lines there are
        return RunDryOnly<Accumulate>(*channel, oldValues ? &ramp : nullptr, in, out, count);
    int32_t broken = 0;
    int32_t ramped = oldValues ? std::min<int32_t>(count, kRampLength) : 0;
    if (ramped > 0) RunRampSection<Accumulate>(channel, ramp, in, out, ramped, &broken);
    RunStoredSection<Accumulate>(channel, in + ramped, out + ramped, count - ramped, &broken);
    return broken;
}

inline int ProcessChannelBody(ChannelState* channel, const float* oldValues, const float* in, float* out,
                              int32_t count, int accumulate) {
    if (accumulate) return ProcessChannelIn<true>(channel, oldValues, in, out, count);
    return ProcessChannelIn<false>(channel, oldValues, in, out, count);
}

// Both channels of a block (see channel_process.h): the ramps after an
// update channel by channel, then the stored sections in lockstep. Channel
// by channel instead where a channel has no lines, where only one of them
// ramps, and, after the ramps, where their phases differ. Bit k of the
// result is set when a value written for channel k is not a finite number.
template <bool Accumulate>
int ProcessPairIn(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                  float* const* out, int32_t count) {
    bool byChannel = (!oldValues[0]) != (!oldValues[1]);
    for (int k = 0; k < 2; ++k) byChannel = byChannel || (!channel[k]->plan.valid && !ChannelHasLines(channel[k]));
    int32_t broken[2] = {0, 0};
    if (byChannel) {
        for (int k = 0; k < 2; ++k)
            broken[k] = ProcessChannelIn<Accumulate>(channel[k], oldValues[k], in[k], out[k], count);
        return broken[0] | broken[1] << 1;
    }
    const int32_t ramped = oldValues[0] ? std::min<int32_t>(count, kRampLength) : 0;
    for (int k = 0; k < 2 && ramped > 0; ++k) {
        RampTables ramp;
        float newValues[kRampValues];
        CaptureValues(*channel[k], newValues);
        BuildRamp(oldValues[k], newValues, &ramp);
        RunRampSection<Accumulate>(channel[k], ramp, in[k], out[k], ramped, &broken[k]);
    }
    const float* restIn[2] = {in[0] + ramped, in[1] + ramped};
    float* restOut[2] = {out[0] + ramped, out[1] + ramped};
    if (channel[0]->phase != channel[1]->phase) {
        for (int k = 0; k < 2; ++k)
            RunStoredSection<Accumulate>(channel[k], restIn[k], restOut[k], count - ramped, &broken[k]);
    } else {
        RunStoredPair<Accumulate>(channel, restIn, restOut, count - ramped, broken);
    }
    return broken[0] | broken[1] << 1;
}

inline int ProcessPairBody(ChannelState* const* channel, const float* const* oldValues, const float* const* in,
                           float* const* out, int32_t count, int accumulate) {
    if (accumulate) return ProcessPairIn<true>(channel, oldValues, in, out, count);
    return ProcessPairIn<false>(channel, oldValues, in, out, count);
}

}  // namespace
