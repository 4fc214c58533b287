// The one lock primitive of the plug-in, held only for short copies and flag
// changes. One word: 0 free, 1 held, 2 held and a thread may be asleep on it.
// Taking a free lock is one atomic compare-exchange; letting go of it is a
// look at the word and a plain store of 0 while no thread has marked it 2
// (on x86 an ordinary store already keeps the held section before it), and
// an atomic exchange and a wake otherwise (all inline here). A thread that
// finds the lock held spins a moment, then sleeps on the word until the
// holder lets go (a futex on Linux, WaitOnAddress on Windows where the
// system has it), so a waiter of any priority lets the holder run. Each
// sleep is bounded (a millisecond): a waiter that marks the word between
// the holder's look and its store loses at most that one sleep's wake,
// never the lock. (The audio thread takes and leaves the lock twice in
// every block; a second atomic operation on each side cost about 5 % of a
// block of 16 frames.)
//
// Letting go touches the lock's memory last with the store or the exchange
// that frees it (a wake names only its address): the thread that takes the
// lock next may destroy it at once.
#pragma once
#include <cstdint>

struct PlatformLock {
    int32_t state;
};

void LockInit(PlatformLock* lock);
void LockDelete(PlatformLock* lock);

// The platforms' part (lock_posix.cpp, lock_win32.cpp): waits for the held
// lock and takes it (marked 2); wakes one thread asleep on `word`.
void LockWaitAndEnter(PlatformLock* lock);
void LockWakeWaiter(int32_t* word);

inline int LockTryEnter(PlatformLock* lock) {
    int32_t expected = 0;
    return __atomic_compare_exchange_n(&lock->state, &expected, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
}

inline void LockEnter(PlatformLock* lock) {
    if (!LockTryEnter(lock)) LockWaitAndEnter(lock);
}

inline void LockLeave(PlatformLock* lock) {
    int32_t* const word = &lock->state;
    if (__atomic_load_n(word, __ATOMIC_RELAXED) != 2) {
        __atomic_store_n(word, 0, __ATOMIC_RELEASE);
        return;
    }
    if (__atomic_exchange_n(word, 0, __ATOMIC_RELEASE) == 2) LockWakeWaiter(word);
}

// Lets another thread run; used while waiting for a running block process to end.
void YieldThread();
