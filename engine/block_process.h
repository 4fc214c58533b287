// The block process: what the host's audio thread runs for every block.
// engineSlot is the effect's Engine slot; the call may destroy the Engine
// (when its destruction was requested) and then empties the slot.
#pragma once
#include <cstdint>

struct Engine;

// Adds the effect's output to what outL/outR hold.
void ProcessAccumulate(Engine** engineSlot, const float* inL, const float* inR,
                       float* outL, float* outR, int32_t frames);

// Overwrites outL/outR with the effect's output.
void ProcessReplace(Engine** engineSlot, const float* inL, const float* inR,
                    float* outL, float* outR, int32_t frames);
