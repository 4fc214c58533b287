// The wait of a thread that finds the lock held, shared by the platforms: a
// short spin (the lock is held for a few hundred nanoseconds at most, less
// than a sleep and a wake cost), then sleeps of at most a millisecond each
// while the word says 2. Whoever takes the lock from here on takes it marked
// 2: it cannot know whether others still sleep, and its release wakes one.
#pragma once
#include "platform/lock.h"

template <typename Sleep>
inline void LockWaitAndEnterWith(PlatformLock* lock, Sleep sleepWhileMarked) {
    for (int spin = 0; spin < 200; ++spin) {
        if (__atomic_load_n(&lock->state, __ATOMIC_RELAXED) == 0 && LockTryEnter(lock)) return;
#if defined(__i386__) || defined(__x86_64__)
        __builtin_ia32_pause();
#endif
    }
    while (__atomic_exchange_n(&lock->state, 2, __ATOMIC_ACQUIRE) != 0) sleepWhileMarked(&lock->state);
}
