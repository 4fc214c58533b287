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
// at the record's level.
void UpdateChannelCoefficients(ChannelState* channel, const ChannelParams* params, float halfRate);

// Truncation toward zero of a delay in samples, formed in double precision and
// clamped to a range that later 64-bit arithmetic cannot overflow; not a
// number gives -1 (which selects a line's full length).
int64_t TruncatedDelay(double samples);

// abs(x) + 1e-30, formed the way the update stores it.
float GuardedMagnitude(float x);

// What the update makes of a record that holds anything at all (a damaged or
// hostile chunk, bank file or paste). The record itself is played as stored;
// only the derived values are held inside these limits, so that every loop
// stays stable and the output finite. A field that is not a finite number
// counts as 0: no feedback, a flat loop filter, a diffuser switched off, a
// silent level. Everything the panels and the factory bank produce lies well
// inside the limits and is taken bit for bit as it is.
//
// Comb feedback, comb loop coefficients, the colour coefficient and the
// diffuser gains: magnitude at most 0.9999. A comb's loop gain is its
// feedback at every frequency (the loop low-pass is normalised by 1 - |coef|),
// a diffuser's its gain, the colour comb's |c|; below 1 each loop decays
// (0.9999 loses less than 0.001 dB per round trip, far past the panels' 0.99).
const float kLoopGainLimit = 0.9999f;
// Diffuser damping: magnitude at most 1000. The damping loop's pole
// d / (1 + |d|) is inside the unit circle for any finite d, but a huge d
// overflows the product d x memory; at 1000 the pole is at 0.999 (the factory
// bank goes to 2.5).
const float kDampingLimit = 1000.0f;
// Dry and wet gains (wetLevel x wetTrim) and the two direct weights of the
// network: magnitude at most 100 (+40 dB; the panels reach +6 dB, the factory
// weights -6).
const float kLevelLimit = 100.0f;
