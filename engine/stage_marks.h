// Marks between the stages of a channel's stretch, for the profiling build
// of the bench driver (bench/stage_cycles.h), which counts time-stamp-counter
// ticks per stage. Every other build compiles them to nothing.
#pragma once

// The stages, in the order a stretch runs them. A mark names the stage that
// has just ended: the ticks since the mark before it are that stage's.
enum StageMark {
    kMarkOutside,     // everything between stretches: the call, the lock, the plan, the output check
    kMarkGuard,       // the guarded input
    kMarkInSmoother,  // the input smoother and the decimation
    kMarkPreDelay,
    kMarkColour,
    kMarkFirstTier,
    kMarkSecondTier,
    kMarkDecay,
    kMarkDiffusers,
    kMarkChains,      // the recursions left for the end of the run
    kMarkHold,        // wet gain, hold and output smoother
    kMarkMix,         // dry path and sum into the output
    kStageMarks,
};

#ifdef NIMBO_STAGE_CYCLES
void MarkStage(int stage);
#define NIMBO_MARK(stage) MarkStage(stage)
#else
#define NIMBO_MARK(stage) ((void)0)
#endif
