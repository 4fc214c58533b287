// The per-channel reverb state: seventeen delay lines and the values the block
// process carries from one call to the next.
#pragma once
#include "engine/delay_line.h"
#include "engine/network_plan.h"

// Denormal guard carried by inputs, stored gains and filter memories: a tiny
// offset that keeps a decaying recursion from sinking into denormal numbers.
const float kDenormalGuard = 1e-30f;

enum {
    kReflectionCombs = 10,
    kFirstTierCombs = 3,   // REF 1 to REF 3, one-second lines
    kDiffusers = 4,
    kColorLineLength = 1002,
    kChannelLines = 17,    // pre-delay, decay comb, colour, ten combs, four diffusers
};

struct ChannelState {
    DelayLine preDelayLine;
    DelayLine decayComb;
    DelayLine colorLine;
    DelayLine refComb[kReflectionCombs];
    DelayLine diffuser[kDiffusers];
    float dryGain;
    float wetGain;
    float colorDirectGain;
    float earlyDirectGain;
    float heldWet;       // last wet value, repeated on the following sample
    int32_t phase;       // 0: the next sample runs the network; 1: it repeats heldWet
    float inputSmooth;
    float outputSmooth;
    NetworkPlan plan;    // the block process's own; see network_plan.h
};

// Hands the memories a plan's lane groups hold back to their stages.
inline void ReturnPlanMemory(ChannelState* channel, const NetworkPlan& plan) {
    char* base = reinterpret_cast<char*>(channel);
    for (int g = 0; g < plan.groups; ++g) {
        const PlanGroup& group = plan.group[g];
        for (int k = 0; k < group.count; ++k)
            reinterpret_cast<DelayLine*>(base + group.line[k])->state = group.memory[k];
    }
}

// Before anything that moves a position, changes a multiplier, replaces the
// lines or reads or writes a stage's memory outside the block process.
inline void ForgetNetworkPlan(ChannelState* channel) {
    if (channel->plan.valid) ReturnPlanMemory(channel, channel->plan);
    channel->plan.valid = 0;
    channel->plan.lineRoom = 0;
}

// Line number 0..16 of a channel, in the order above (pre-delay, decay comb,
// colour, reflection combs 1 to 10, diffusers 1 to 4).
inline DelayLine* ChannelLine(ChannelState* channel, int index) {
    if (index == 0) return &channel->preDelayLine;
    if (index == 1) return &channel->decayComb;
    if (index == 2) return &channel->colorLine;
    if (index < 3 + kReflectionCombs) return &channel->refComb[index - 3];
    return &channel->diffuser[index - 3 - kReflectionCombs];
}

// 1 when every line of the channel has its buffer.
inline int ChannelHasLines(ChannelState* channel) {
    for (int i = 0; i < kChannelLines; ++i)
        if (!ChannelLine(channel, i)->base) return 0;
    return 1;
}
