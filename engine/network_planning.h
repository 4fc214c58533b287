// How the block process plans a channel's network (network_plan.h holds
// the plan): which stages defer their recursion, which tiers run fused,
// which lane groups a fused loop steps itself, and the longest run that
// keeps all of this true.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include "engine/network_stages.h"
#include "engine/recursion_lanes.h"

namespace {

namespace network {

// 1 when no run of at most `cap` ticks can read a write of the same run, at
// any point of the line's cycle: the delay (write minus read position,
// modulo the length) is 0 or at least cap.
inline bool DefersOverRuns(const DelayLine& line, int cap) {
    ptrdiff_t delay = line.writePos - line.readPos;
    if (delay < 0) delay += LineLength(&line);
    return delay == 0 || delay >= cap;
}

}  // namespace network

// Makes the channel's plan (network_plan.h) for runs of at most `cap` ticks
// (shortened, when `capToDelays`, to the shortest delay of at least
// kMinRunTicks among the stages whose recursions wait for the end of each
// run, so that they stay deferred; a stage whose delay is shorter than a
// run reads its own writes and runs serially). `constant`: the five
// rampable stages run on their stored values (a plan for ramped values is
// used for one section and not kept). The plan takes the memories of the
// stages it defers from their lines, so no other plan may be holding them.
//
// A tier whose loop steps its chains itself reads, in each vector step,
// only what earlier steps wrote: its stages need a delay of 0 or at least
// one step (kLaneTicks), whatever the run's length.
inline void PlanNetwork(ChannelState* channel, bool constant, int cap, bool capToDelays, NetworkPlan* plan) {
    using namespace network;
    auto all = [](const DelayLine* lines, int n, int ticks) {
        for (int i = 0; i < n; ++i)
            if (!DefersOverRuns(lines[i], ticks)) return false;
        return true;
    };
    auto activeDiffuser = [channel](int i) { return !IsSwitchedOff(channel->diffuser[i].gain); };
    int actives = 0;
    bool diffusersStep = true;  // every diffuser not switched off can be stepped in its loop
    for (int i = 0; i < kDiffusers; ++i) {
        const DelayLine& stage = channel->diffuser[i];
        if (!activeDiffuser(i)) continue;
        ++actives;
        diffusersStep = diffusersStep && stage.writePos != stage.readPos && DefersOverRuns(stage, kLaneTicks);
    }
    // Which tiers step their own chains (network_plan.h; GroupChains): the
    // second tier and the diffusers wherever vectors hold several lanes
    // (in a long section their delays would otherwise shorten the runs; in
    // a short one, both channels' diffuser loops then step their groups side
    // by side instead of each group waiting for the end of the run); where
    // vectors hold four, also the first tier when the decay comb can have
    // no chain to share a lane group with.
    const bool secondInLoop = kLanes > 1 && all(channel->refComb + kFirstTierCombs, kReflectionCombs - kFirstTierCombs, kLaneTicks);
    const bool firstInLoop = kLanes == 4 && constant && all(channel->refComb, kFirstTierCombs, kLaneTicks) &&
                             !DefersOverRuns(channel->decayComb, kMinRunTicks);
    const bool diffusersInLoop = kLanes > 1 && actives > 0 && diffusersStep;

    if (capToDelays) {
        auto limit = [&cap](const DelayLine& line) {
            ptrdiff_t delay = line.writePos - line.readPos;
            if (delay <= 0) delay += LineLength(&line);
            if (delay >= kMinRunTicks && delay < cap) cap = static_cast<int>(delay);
        };
        limit(channel->decayComb);
        for (int i = 0; i < kReflectionCombs; ++i)
            if (!(i < kFirstTierCombs ? firstInLoop : secondInLoop)) limit(channel->refComb[i]);
        for (int i = 0; i < kDiffusers; ++i)
            if (activeDiffuser(i) && !diffusersInLoop) limit(channel->diffuser[i]);
        cap -= cap % kLaneTicks;  // whole steps of the side-by-side recursions
    }
    plan->lanes = kLanes;
    plan->cap = cap;

    auto defer = [plan](int stage, bool deferred) {
        plan->chain[stage] = deferred ? 1 : 0;
        return deferred;
    };
    bool fuse = constant;
    for (int i = 0; i < kFirstTierCombs; ++i)
        fuse = defer(i, constant && (firstInLoop || DefersOverRuns(channel->refComb[i], cap))) && fuse;
    plan->fuseFirst = fuse;
    fuse = true;
    for (int i = kFirstTierCombs; i < kReflectionCombs; ++i)
        fuse = defer(i, secondInLoop || DefersOverRuns(channel->refComb[i], cap)) && fuse;
    plan->fuseSecond = fuse;
    // (A one-behind decay comb runs serially even in runs of one tick: its
    // stage may wrap its line itself; see LineRoom.)
    defer(kPlanDecayStage, constant && !OneBehind(channel->decayComb) && DefersOverRuns(channel->decayComb, cap));
    plan->actives = 0;
    fuse = true;
    for (int i = 0; i < kDiffusers; ++i) {
        const DelayLine& stage = channel->diffuser[i];
        const bool deferred = activeDiffuser(i) && stage.writePos != stage.readPos &&
                              (diffusersInLoop || DefersOverRuns(stage, cap));
        defer(kPlanFirstDiffuser + i, deferred);
        if (!activeDiffuser(i)) continue;
        plan->active[plan->actives++] = static_cast<int8_t>(i);
        fuse = deferred && fuse;
    }
    plan->fuseDiffusers = fuse;
    GroupChains(channel, plan, firstInLoop, secondInLoop, diffusersInLoop);
    plan->valid = 1;
}

}  // namespace
