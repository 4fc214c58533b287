// The Engine's lock protocol around the block process: what the host's audio
// thread calls for every block. engineSlot is the effect's Engine slot; the
// call may destroy the Engine (when its destruction was requested) and then
// empties the slot.
//
// Audio thread. The Engine lock is taken only at entry (flags, the captured
// old values, the coefficient update when the record changed) and at exit
// (flags, deferred destruction); the samples are computed without it
// (engine/block_process.h). A call that finds no Engine, frames < 1, another
// call running or the off switch on writes nothing. inR may be none; outR is
// written only when inR is given.
#pragma once
#include <cstdint>

struct Engine;

// Adds the effect's output to what outL/outR hold.
void ProcessAccumulate(Engine** engineSlot, const float* inL, const float* inR,
                       float* outL, float* outR, int32_t frames);

// Overwrites outL/outR with the effect's output.
void ProcessReplace(Engine** engineSlot, const float* inL, const float* inR,
                    float* outL, float* outR, int32_t frames);
