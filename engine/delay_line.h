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
