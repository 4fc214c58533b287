// One ring buffer of 32-bit floats plus the memory of the stage that owns it.
// Positions are pointers into the buffer; after every block each satisfies
// start <= position < end.
#pragma once
#include <cstdint>

struct DelayLine {
    float* base;       // samples, zeroed when allocated; none when not allocated
    int32_t byteSize;  // length x 4
    float* start;      // == base
    float* end;        // one past the last sample; none when absent
    float* writePos;
    float* readPos;
    float gain;        // feedback / all-pass gain; colour line: its coefficient c
    float coef;        // loop low-pass / damping coefficient; colour line: 1 - |c|
    float state;       // one-pole filter memory of the stage
    float norm;        // loop output normaliser
};

// Buffer primitives of one line (used by the delay memory only). No lock: the
// caller holds the Engine lock or owns the Engine alone.

// Allocates length zeroed samples into base and sets byteSize (the caller has
// checked that length x 4 fits an int32). 1 on success, 0 when the memory
// cannot be had (base then stays absent). Positions are not touched.
int AllocateLine(DelayLine* line, int32_t length);

// Frees base when present and marks the line absent (base, start, end and both
// positions become none, byteSize 0). Gains and the filter memory stay.
void ReleaseLine(DelayLine* line);

// Fills the buffer with 0.0; nothing when it is absent.
void ZeroLine(DelayLine* line);

float* LineStart(const DelayLine* line);  // base
float* LineEnd(const DelayLine* line);    // one past the last sample, none when absent

// Number of samples in the line (byteSize / 4).
inline int32_t LineLength(const DelayLine* line) { return line->byteSize / 4; }
