// The block process's last line of defence: whatever a record or an input
// does to the network, no value that is not a finite number leaves the
// effect, and a channel whose memory is poisoned starts afresh.
//
// The coefficient update keeps every loop stable, so this fires only for
// input of absurd size (finite samples near the float range, or infinities
// and not-a-numbers from the host), never for sound a user makes.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channel out. No allocation, no system call.
#pragma once
#include <cstdint>
#include "engine/channel_state.h"

// 1 when every one of the count samples is a finite number: the block
// process's test, made here over samples already written (the block process
// itself makes it as it writes them, engine/stretch_passes.h). Blocks of 64
// samples or more: one vectorised pass of sums in 32 lanes, where a sample
// that is infinite or not a number makes its lane so, and a lane can overflow
// only for samples beyond 1e36 or so, which count as broken too. Shorter
// blocks, and the few samples before and after the aligned vectors, are
// tested on their bits.
int SamplesAreFinite(const float* samples, int32_t count);

// Silences the channel's reverb memory as a resume does (ClearChannel), and
// also its comb memories: every line zeroed, every filter memory and carried value at the
// denormal guard, the half-rate framing back at its first sample. Positions,
// gains and coefficients stay.
void SilenceChannel(ChannelState* channel);

// Writes the dry path alone (the wet part silent) for count samples: each
// output sample becomes base + (in + 1e-30) x dry, base being the sample's
// previous value in the accumulating mode and 0 in the replacing mode. dry
// holds the per-sample dry gain of the first `ramped` samples (a ramp after a
// record change) and dryGain holds for the rest. A dry value that is still not
// finite (a sample of the host's input that is not, or one so large that the
// dry gain overflows it) is written as 0.
void WriteDryOnly(const float* in, const float* base, float* out, int32_t count, const float* dry, int32_t ramped,
                  float dryGain);
