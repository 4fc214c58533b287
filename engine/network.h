// The reverb network of one channel, run over a run of half-rate ticks.
//
// One tick, as the signal flows (RunNetwork below follows it, stage by
// stage):
//   1. pre-delay: write v, then read d (a delay of 0 passes v straight on);
//   2. colour filter: w = d + c r into its line, col = w (1 - |c|);
//   3. first tier, reflection combs 1 to 3 on col: u = col + g r,
//      s = u + coef s, the line gets s norm;
//      the early sum E = u1 + u2 + u3 + colorDirect col;
//   4. second tier, reflection combs 4 to 10 on E, and the decay comb's
//      input D = E + u4 + ... + u10 + earlyDirect E;
//   5. decay comb on D, a comb like the others: its u is y;
//   6. diffusers 1 to 4 in series on y: t = y + g r, w = (t + coef w) norm
//      into the line, y = r - g t (a diffuser whose gain is +0.0 is skipped).
//
// How it runs: every stage goes through all the ticks of the run before the
// next stage starts. Each line belongs to one stage, and a stage's loop keeps
// the tick order, so the result is the one of running the ticks one after
// another. The stages in their plain form are in network_stages.h. Where no
// read of the run can see a write of the same run (the usual case: delays
// longer than the run), a stage computes its outputs without its loop
// filter and leaves the one-pole recursion to the run's chains, which run
// side by side, one per vector lane (recursion_lanes.h). The channel's plan
// (network_plan.h, made by network_planning.h) says which stages do, which
// tiers run as one fused loop (network_fused.h), and which of those loops
// step their chains themselves; the result is the same to the bit.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channel out.
//
// Everything here has internal linkage: each code path's translation unit
// (engine/channel_process_body.h) builds its own copy with its own
// instruction set, and no copy may stand in for another at link time.
#pragma once
#include <cstring>
#include "engine/channel_state.h"
#include "engine/network_fused.h"
#include "engine/network_plan.h"
#include "engine/network_planning.h"
#include "engine/network_stages.h"
#include "engine/recursion_lanes.h"
#include "engine/stage_marks.h"

namespace {

namespace network {

// 1. The pre-delay's output d of the run: read from the line, where the
// input smoother wrote v straight into it (InputInLine), or through
// PreDelay into `delayed`.
inline const float* PreDelayStage(DelayLine& line, const float* v, float* delayed, int ticks) {
    if (v == line.writePos) {
        const float* d = line.readPos;
        Advance(line, ticks);
        return d;
    }
    PreDelay(line, v, delayed, ticks);
    return delayed;
}

// 3. The first tier into the early sum E.
template <typename M>
inline void FirstTier(ChannelState* channel, const RampedStages<M>& ramped, NetworkPlan* plan, SectionChains* chains,
                      const float* col, float* early, float* scratch, int ticks) {
    if (M::kConstant && plan->fuseFirst) {
        if (plan->firstInLoop >= 0)
            FusedTier<kFirstTierCombs, false, true>(channel->refComb, nullptr, &plan->group[plan->firstInLoop],
                                                    channel->colorDirectGain, col, early, ticks);
        else
            FusedTier<kFirstTierCombs, false, false>(channel->refComb, chains->scratch, nullptr,
                                                     channel->colorDirectGain, col, early, ticks);
        return;
    }
    Comb<false>(channel->refComb[0], ramped.ref[0], col, early, scratch, ticks, ChainInput(*plan, chains, 0));
    for (int i = 1; i < kFirstTierCombs; ++i)
        Comb<true>(channel->refComb[i], ramped.ref[i], col, early, scratch, ticks, ChainInput(*plan, chains, i));
    const float colorDirect = channel->colorDirectGain;
    for (int t = 0; t < ticks; ++t) early[t] = early[t] + colorDirect * col[t];
}

// 4. The second tier, summed with the early sum into the decay comb's
// input D.
inline void SecondTier(ChannelState* channel, NetworkPlan* plan, SectionChains* chains, const float* early,
                       float* decayIn, float* scratch, int ticks) {
    constexpr int kSecondTier = kReflectionCombs - kFirstTierCombs;
    if (plan->fuseSecond) {
        DelayLine* const second = channel->refComb + kFirstTierCombs;
        if (plan->secondInLoop >= 0)
            FusedTier<kSecondTier, true, true>(second, nullptr, &plan->group[plan->secondInLoop],
                                               channel->earlyDirectGain, early, decayIn, ticks);
        else
            FusedTier<kSecondTier, true, false>(second, chains->scratch + kFirstTierCombs, nullptr,
                                                channel->earlyDirectGain, early, decayIn, ticks);
        return;
    }
    std::memcpy(decayIn, early, sizeof(float) * static_cast<size_t>(ticks));
    for (int i = kFirstTierCombs; i < kReflectionCombs; ++i) {
        StoredMultipliers stored(channel->refComb[i]);
        Comb<true>(channel->refComb[i], stored, early, decayIn, scratch, ticks, ChainInput(*plan, chains, i));
    }
    const float earlyDirect = channel->earlyDirectGain;
    for (int t = 0; t < ticks; ++t) decayIn[t] = decayIn[t] + earlyDirect * early[t];
}

// 6. The diffusers not switched off, in series, in place on y.
inline void Diffusers(ChannelState* channel, NetworkPlan* plan, SectionChains* chains, float* y, int ticks) {
    DelayLine* active[kDiffusers];
    float* activeInput[kDiffusers];
    for (int k = 0; k < plan->actives; ++k) {
        active[k] = &channel->diffuser[plan->active[k]];
        activeInput[k] = ChainInput(*plan, chains, kPlanFirstDiffuser + plan->active[k]);
    }
    if (plan->fuseDiffusers) {
        PlanGroup* own = plan->diffusersInLoop >= 0 ? &plan->group[plan->diffusersInLoop] : nullptr;
        switch (plan->actives) {
        case 1: RunFusedDiffusers<1>(channel, chains, active, activeInput, own, y, ticks); break;
        case 2: RunFusedDiffusers<2>(channel, chains, active, activeInput, own, y, ticks); break;
        case 3: RunFusedDiffusers<3>(channel, chains, active, activeInput, own, y, ticks); break;
        case 4: RunFusedDiffusers<4>(channel, chains, active, activeInput, own, y, ticks); break;
        default: break;  // every diffuser switched off
        }
        return;
    }
    for (int k = 0; k < plan->actives; ++k) Diffuser(*active[k], y, activeInput[k], ticks);
}

}  // namespace network

// Runs `ticks` ticks (1..the plan's cap) of the channel's network on v,
// giving y (before the wet gain). The five rampable stages take their
// multipliers from `ramped`; every other value is the stored one.
// v is already in the pre-delay line when it was written where InputInLine
// said.
template <typename M>
void RunNetwork(ChannelState* channel, const RampedStages<M>& ramped, NetworkPlan* plan, SectionChains* chains,
                const float* v, float* y, int ticks) {
    using namespace network;
    float delayed[kMaxRunTicks];
    float col[kMaxRunTicks];
    float early[kMaxRunTicks];
    float decayIn[kMaxRunTicks];
    float scratch[kMaxRunTicks];

    const float* d = PreDelayStage(channel->preDelayLine, v, delayed, ticks);
    NIMBO_MARK(kMarkPreDelay);
    Colour(channel->colorLine, ramped.color, d, col, scratch, ticks);
    NIMBO_MARK(kMarkColour);
    FirstTier(channel, ramped, plan, chains, col, early, scratch, ticks);
    NIMBO_MARK(kMarkFirstTier);
    SecondTier(channel, plan, chains, early, decayIn, scratch, ticks);
    NIMBO_MARK(kMarkSecondTier);
    Comb<false>(channel->decayComb, ramped.decay, decayIn, y, scratch, ticks, ChainInput(*plan, chains, kPlanDecayStage));
    NIMBO_MARK(kMarkDecay);
    Diffusers(channel, plan, chains, y, ticks);
    NIMBO_MARK(kMarkDiffusers);
    // The recursions the stages left for the end of the run.
    RunChains(channel, plan, chains, ticks);
    NIMBO_MARK(kMarkChains);
}

// One run on its own: a plan for it alone, the run, the memories kept. The
// channel's own plan is forgotten, since the positions move.
template <typename M>
void RunNetwork(ChannelState* channel, const RampedStages<M>& ramped, const float* v, float* y, int ticks) {
    ForgetNetworkPlan(channel);
    NetworkPlan plan;
    SectionChains chains;
    PlanNetwork(channel, M::kConstant, ticks, false, &plan);
    RunNetwork(channel, ramped, &plan, &chains, v, y, ticks);
    ReturnPlanMemory(channel, plan);
}

}  // namespace
