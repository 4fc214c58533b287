// Sizing, clearing and releasing the delay memory of an Engine, and placing a
// line's read position (with or without the 10-sample de-click ramp).
#pragma once
#include <cstdint>
#include "engine/delay_line.h"

struct Engine;

// UI thread; takes the lock and waits out a running block process (while
// `processing` is set it lets go of the lock, yields and retries).
// Sizes every line from the rate (lengths in half-rate samples, computed in
// 64 bits) and recomputes the coefficients; the same rate and channel count
// as stored changes nothing. 1 on success. 0 when the rate is not finite,
// negative or too large for the budget below, when channels is not 1 or 2,
// or when memory is short: then every line is released and the channel count
// is 0, so the next Configure tries again even at the same rate, and the
// block process plays the dry path alone.
int Configure(Engine* engine, float sampleRate, int channels);

// UI thread; takes the lock and waits out a running block process. Silences
// the reverb memory (host resume) and makes the next block recompute the
// coefficients.
void Clear(Engine* engine);

// Caller holds the lock or owns the Engine alone. Frees every line and clears
// coefficientsValid.
void ReleaseAll(Engine* engine);

// Most delay memory the two channels may hold together: 1 GiB. Two channels
// need about 84 bytes per unit of half rate, so rates above roughly 25 MHz
// are refused by Configure rather than attempted.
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
