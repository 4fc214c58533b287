// The wait of a thread that finds the lock held, shared by the platforms: a
// short spin (the lock is held for a few hundred nanoseconds at most, less
// than a sleep and a wake cost), then sleeps of at most a millisecond each,
// counted among the waiters, until it takes the lock.
#pragma once
#include "platform/lock.h"

template <typename Sleep>
inline void LockWaitAndEnterWith(PlatformLock* lock, Sleep sleepWhileHeld) {
    for (int spin = 0; spin < 200; ++spin) {
        if (__atomic_load_n(&lock->held, __ATOMIC_RELAXED) == 0 && LockTryEnter(lock)) return;
#if defined(__i386__) || defined(__x86_64__)
        __builtin_ia32_pause();
#endif
    }
    __atomic_add_fetch(&lock->waiters, 1, __ATOMIC_SEQ_CST);
    while (!LockTryEnter(lock)) sleepWhileHeld(lock);
    __atomic_sub_fetch(&lock->waiters, 1, __ATOMIC_RELAXED);
}
