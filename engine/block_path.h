// Which code path the block process runs. The paths compute the same output
// to the bit; they differ in the instructions they use. The baseline needs
// SSE2 only (every x86-64 processor, and the 32-bit build's minimum); the
// AVX2 path is built into the same library in its own translation units and
// chosen once per process when the processor and the system support it.
#pragma once

enum BlockPath {
    kBaselinePath = 0,
    kAvx2Path = 1,
};

// Either thread. The path the block process runs now: on the first call, the
// processor check's choice.
int ActiveBlockPath();

// Tests and benchmarks only, while no block process runs: makes the block
// process run `path` from now on. 1, or 0 (nothing changed) when this build
// or this processor lacks the path.
int SelectBlockPath(int path);

// 1 when this build has the AVX2 path and the processor and system run it.
int Avx2PathAvailable();
