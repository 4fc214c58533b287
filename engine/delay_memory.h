// Sizing, clearing and releasing the delay memory of an Engine, and placing a
// line's read position (with or without the 10-sample de-click ramp).
#pragma once
#include <cstdint>
#include "engine/delay_line.h"

struct Engine;

// UI thread; takes the lock and waits out a running block process.
// Sizes every line from the rate (lengths in half-rate samples) and recomputes
// the coefficients. 1 on success, 0 when the memory cannot be had.
int Configure(Engine* engine, float sampleRate, int channels);

// UI thread; takes the lock. Silences the reverb memory (host resume).
void Clear(Engine* engine);

// Caller holds the lock or owns the Engine alone. Frees every line and clears
// coefficientsValid.
void ReleaseAll(Engine* engine);
