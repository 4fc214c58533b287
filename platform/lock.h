// The one lock primitive of the plug-in, held only for short copies and flag
// changes. Taking a free lock is one atomic exchange, letting go of it one
// atomic store (both inline here), so the block process's two holds per call
// cost two read-modify-write operations in all. A thread that finds the lock
// held spins a moment, then sleeps until the holder lets go (a futex on
// Linux, an event on Windows), so a waiter of any priority lets the holder run.
//
// The release does not fence its store against its look at the waiters: a
// waiter that comes in just as the holder lets go may miss its wake, and then
// wakes by itself after a millisecond and takes the lock.
#pragma once
#include <cstdint>

struct PlatformLock {
    int32_t held;      // 1 while a thread holds the lock
    int32_t waiters;   // threads between their wait's start and their entry
    void* wakeEvent;   // Windows: the event the waiters sleep on, or none (they then poll)
};

void LockInit(PlatformLock* lock);
void LockDelete(PlatformLock* lock);

// The platforms' part (lock_posix.cpp, lock_win32.cpp): waits for the held
// lock and takes it; wakes one waiter.
void LockWaitAndEnter(PlatformLock* lock);
void LockWakeWaiter(PlatformLock* lock);

inline int LockTryEnter(PlatformLock* lock) {
    int32_t expected = 0;
    return __atomic_compare_exchange_n(&lock->held, &expected, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
}

inline void LockEnter(PlatformLock* lock) {
    if (!LockTryEnter(lock)) LockWaitAndEnter(lock);
}

inline void LockLeave(PlatformLock* lock) {
    __atomic_store_n(&lock->held, 0, __ATOMIC_RELEASE);
    if (__atomic_load_n(&lock->waiters, __ATOMIC_RELAXED)) LockWakeWaiter(lock);
}

// Lets another thread run; used while waiting for a running block process to end.
void YieldThread();
