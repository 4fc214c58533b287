// The coefficient update: turns the Engine's current record into read
// positions, gains, loop coefficients and normalisers of every line.
#pragma once
#include <cstdint>

struct Engine;

// Denormal guard carried by inputs, stored gains and filter memories.
const float kDenormalGuard = 1e-30f;

// Either thread; caller holds the Engine lock and no block process is inside
// its sample loops. Updates the left channel and, unless the channel count is
// 1, the right one; then sets coefficientsValid. Lines without a buffer keep
// their (absent) positions; their gains are still stored, so a channel without
// lines still plays its dry path at the record's level.
void UpdateCoefficients(Engine* engine);

// Truncation toward zero of a delay in samples, formed in double precision and
// clamped to a range that later 64-bit arithmetic cannot overflow; not a
// number gives -1 (which selects a line's full length).
int64_t TruncatedDelay(double samples);

// abs(x) + 1e-30, formed the way the update stores it.
float GuardedMagnitude(float x);
