/*
 * Supplies the sleep and wake steps for a 32-bit lock word: Linux waits on the word itself through
 * a futex, other systems only pause.
 */
#include "platform/lock.h"
#include <sched.h>
#include <time.h>
#include "platform/lock_spin.h"
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void LockInit(PlatformLock* lock) { lock->state = 0; }

void LockDelete(PlatformLock*) {}

void LockWaitAndEnter(PlatformLock* lock) {
    LockWaitAndEnterWith(lock, [](int32_t* word) {
        // One millisecond, so a missed wake cannot hold this call longer.
        const timespec most = {0, 1000000};
#if defined(__linux__)
        syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, 2, &most, nullptr, 0);
#else
        (void)word;
        nanosleep(&most, nullptr);
#endif
    });
}

void LockWakeWaiter(int32_t* word) {
#if defined(__linux__)
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    (void)word;
#endif
}

void YieldThread() { sched_yield(); }
