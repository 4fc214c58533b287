// The block process: what the host's audio thread runs for the reverb's
// channels in every block, once the Engine's lock protocol
// (instance/block_protocol.h) has let the call in.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channels out. No allocation, no system call.
#pragma once
#include <cstdint>
#include "engine/channel_process.h"
#include "engine/channel_state.h"

// Processes `frames` samples of the left channel (channel[0], inL into outL)
// and, unless channels is 1 or inR or outR is none, of the right one
// (channel[1]), through the channel process of the chosen code path, each
// followed by the output check (engine/output_guard.h): a block that would
// hold a value that is not a finite number silences that channel's memory and
// keeps its dry path alone. accumulate 1 adds to what the outputs hold, 0
// overwrites them; an input may be its channel's output. oldValues holds the
// ramped values of both channels captured right before a coefficient update
// this call made, or is none. frames < 1 writes nothing.
void ProcessChannels(ChannelState* channel, int channels, const float (*oldValues)[kRampValues], const float* inL,
                     const float* inR, float* outL, float* outR, int32_t frames, int accumulate);
