// Sizing, clearing and releasing the delay memory of a channel, and placing a
// line's read position (with or without the 10-sample de-click ramp).
#pragma once
#include <cstdint>
#include "engine/channel_state.h"
#include "engine/delay_line.h"

// Caller owns the channel (holds the Engine lock with no block process
// inside its sample loops, or owns the Engine alone).

// 1 when the lines of `channels` channels at half rate halfRate can be sized:
// halfRate finite, above -1 and below 2^40, every line at least one sample,
// its byte size within an int32, and the whole delay memory within the
// budget below. Lengths are computed in 64 bits.
int ChannelLinesFit(double halfRate, int channels);

// Gives every line of channel channelIndex (0 left, 1 right) its buffer for
// half rate halfRate (first checked by ChannelLinesFit), positions at the
// line's start, filter memories at the denormal guard. 0 when memory is short
// (lines already sized stay; ReleaseChannelLines frees them).
int AllocateChannelLines(ChannelState* channel, double halfRate, int channelIndex);

// Frees every line of the channel (none is fine) and forgets its plan.
void ReleaseChannelLines(ChannelState* channel);

// Silences the channel's reverb memory as a host's resume does: every line
// zeroed, the diffusers' memories, the held and smoothed values at the
// denormal guard, the half-rate framing back at its first sample. Positions,
// gains, coefficients and the combs' loop memories stay.
void ClearChannel(ChannelState* channel);

// Most delay memory the two channels may hold together: 1 GiB. Two channels
// need about 84 bytes per unit of half rate, so rates above roughly 25 MHz
// are refused rather than attempted.
const uint64_t kDelayMemoryBudget = uint64_t(1) << 30;

// The read position that gives a delay of `delay` samples behind writePos.
// A delay below 0 or at least the line's length selects the full length, which
// is writePos itself. No samples are touched. Caller holds the lock.
// Returns writePos unchanged when the line has no buffer.
float* Place(const DelayLine* line, float* writePos, int64_t delay);

// Like Place; when the new position differs from oldReadPos it also writes a
// 10-sample straight-line ramp at the new position, from the sample at
// oldReadPos toward the sample 16 positions after the new one, so the stage's
// next reads do not click. Caller holds the lock.
float* PlaceWithDeclick(DelayLine* line, float* writePos, float* oldReadPos, int64_t delay);
