// What the block process decides about a channel's network once and keeps
// from call to call: which stages split off their loop recursion, how those
// recursions share vector lanes and which lane groups a tier's fused loop
// steps itself (the others wait for the end of each run), which tiers run
// fused, the longest run that keeps this true, and the room left before the
// nearest line end. Made again whenever it may be stale: the coefficient
// update and a new or released delay memory forget it (ForgetNetworkPlan),
// and a change of code path or of the longest run a call asks for makes it
// again. Between calls only the block process moves positions.
//
// While a plan is valid, the memories of the stages it defers live in its
// lane groups, and those stages' own `state` fields are out of date:
// ForgetNetworkPlan hands the memories back before anything else reads or
// writes them.
//
// Indices only, no pointers, so a copy of a channel carries a valid plan.
#pragma once
#include <cstdint>

enum {
    // The stages that may have a deferred recursion, in this order:
    // reflection combs 1 to 10, the decay comb, diffusers 1 to 4.
    kPlanStages = 15,
    kPlanDecayStage = 10,
    kPlanFirstDiffuser = 11,
    kPlanMaxLanes = 8,
};

struct PlanGroup {
    float coef[kPlanMaxLanes];
    float norm[kPlanMaxLanes];
    int32_t keepNormalised[kPlanMaxLanes];  // -1 for a diffuser lane
    float memory[kPlanMaxLanes];            // each lane's filter memory
    int16_t line[kPlanMaxLanes];            // each lane's line: its byte offset in the channel
    int8_t stage[kPlanMaxLanes];            // each lane's stage; unused lanes repeat lane 0
    int8_t count;                           // lanes in use
    int8_t allpass;                         // every lane a diffuser
    int8_t mixed;                           // some lane a diffuser
};

struct NetworkPlan {
    int32_t valid;     // 0: to be made again before the next run
    int32_t lanes;     // the lanes per group of the code path it was made for
    int32_t cap;       // the longest run it allows
    int32_t shortCap;  // the short section's longest run it was made for; 0: long sections
    int32_t lineRoom;  // ticks before the nearest line end; 0: to be measured
    int8_t fuseFirst, fuseSecond, fuseDiffusers;
    int8_t actives;                 // diffusers not switched off
    int8_t active[4];               // their numbers, in order
    int8_t chain[kPlanStages];      // 1: the stage's recursion is deferred (a chain)
    // The first of the lane groups that a tier's own loop steps, or -1 when
    // its chains (if any) wait for the end of the run.
    int8_t firstInLoop, secondInLoop, diffusersInLoop;
    int8_t loopGroups;  // groups 0 .. loopGroups-1 are stepped inside stage loops
    int8_t groups;
    PlanGroup group[kPlanStages];
};
