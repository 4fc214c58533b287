// The calling thread's stack, made ready for code built without stack
// probes. Windows commits a thread's stack a page at a time, as a guard page
// below the committed part is touched; code whose frames are larger than a
// page normally touches each page on the way down (a probe per page, per
// call). The block process's channel code is built without those probes, and
// the block process first makes sure that the stack it may use is committed:
// a look at the thread's committed limit, and pages touched only when the
// limit is not deep enough yet (once per thread, in practice; never below the
// thread's reservation). Elsewhere (Linux) the stack grows by itself and this
// does nothing.
//
// Any thread; no lock; a system call (the reservation's bounds) and page
// faults only when pages are touched.
#pragma once
#include <cstddef>

// Commits at least `bytes` of stack below the caller's frame.
#if defined(_WIN32)
void CommitStackBelow(size_t bytes);
#else
inline void CommitStackBelow(size_t) {}
#endif
