// Time-stamp-counter ticks per stage of the channel process, for the
// profiling build of the bench driver (nimbo-stage-cycles): the channel
// process is built again with NIMBO_STAGE_CYCLES, so that its stage marks
// (engine/stage_marks.h) read the counter. The marks do not wait for the
// instructions before them to finish: a stage's figure is the time the
// processor spent before it could move on, which is where the waiting
// shows. Each mark costs some ticks itself, so compare figures at the same
// block size only.
#pragma once
#include <cstdint>

namespace bench {

// Starts a count: every stage at 0, from now.
void StartStageCycles();

// Ends it: the ticks since the last mark go to the outside of the stretches.
void StopStageCycles();

// Prints each stage's ticks per stereo frame over `frames` frames, what a
// tick is in ns (from the wall clock between start and stop), and the share
// of each stage's runs that made a result below the float range or read
// such an operand (the vector unit's underflow and denormal flags): the
// stages that would make denormals without the block's flush to zero.
void PrintStageCycles(long long frames);

}  // namespace bench
