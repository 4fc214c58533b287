// The Engine's reverb state: its two channels' delay memory sized for the
// host's rate, silenced on resume, released, and their coefficients updated
// from the current record. The samples themselves are the block process's
// (engine/); this is where the Engine's lock and flags meet them.
#pragma once

struct Engine;

// UI thread; takes the lock and waits out a running block process (while
// `processing` is set it lets go of the lock, yields and retries).
// Sizes every line from the rate (lengths in half-rate samples, computed in
// 64 bits) and recomputes the coefficients; the same rate and channel count
// as stored changes nothing. 1 on success. 0 when the rate is not finite,
// negative or too large for the delay-memory budget, when channels is not 1
// or 2, or when memory is short: then every line is released and the channel
// count is 0, so the next Configure tries again even at the same rate, and
// the block process plays the dry path alone.
int Configure(Engine* engine, float sampleRate, int channels);

// UI thread; takes the lock and waits out a running block process. Silences
// the reverb memory (host resume) and makes the next block recompute the
// coefficients.
void Clear(Engine* engine);

// Caller holds the lock or owns the Engine alone. Frees every line and clears
// coefficientsValid.
void ReleaseAll(Engine* engine);

// Either thread; caller holds the Engine lock and no block process is inside
// its sample loops. Updates the left channel and, unless the channel count is
// 1, the right one from the current record; then sets coefficientsValid.
// Computes in the block process's floating-point mode (engine/float_mode.h),
// the caller's mode given back.
void UpdateCoefficients(Engine* engine);
