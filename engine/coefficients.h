// The coefficient update: turns the Engine's current record into read
// positions, gains, loop coefficients and normalisers of every line.
#pragma once
#include <cstdint>

#include "engine/channel_state.h"
#include "engine/preset_record.h"

// Either thread; the caller owns the channel (holds the Engine lock, and no
// block process is inside its sample loops). Turns one channel's parameters
// into its read positions, gains, loop coefficients and normalisers at half
// rate halfRate. Lines without a buffer keep their (absent) positions; their
// gains are still stored, so a channel without lines still plays its dry path
// at the record's level. Each field is taken as the nearest value its range
// in engine/field_ranges.h holds (the record is left as it is); a gain that
// is not a finite number counts as 0, a delay that is not one selects its
// line's full length.
void UpdateChannelCoefficients(ChannelState* channel, const ChannelParams* params, float halfRate);

// Truncation toward zero of a delay in samples, formed in double precision and
// clamped to a range that later 64-bit arithmetic cannot overflow; not a
// number gives -1 (which selects a line's full length).
int64_t TruncatedDelay(double samples);

// abs(x) + 1e-30, formed the way the update stores it.
float GuardedMagnitude(float x);
