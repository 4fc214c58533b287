#include "platform/lock.h"
#include <sched.h>
#include <time.h>
#include "platform/lock_spin.h"
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void LockInit(PlatformLock* lock) {
    lock->held = 0;
    lock->waiters = 0;
    lock->wakeEvent = nullptr;
}

void LockDelete(PlatformLock*) {}

void LockWaitAndEnter(PlatformLock* lock) {
    LockWaitAndEnterWith(lock, [](PlatformLock* waited) {
        const timespec most = {0, 1000000};
#if defined(__linux__)
        syscall(SYS_futex, &waited->held, FUTEX_WAIT_PRIVATE, 1, &most, nullptr, 0);
#else
        (void)waited;
        nanosleep(&most, nullptr);
#endif
    });
}

void LockWakeWaiter(PlatformLock* lock) {
#if defined(__linux__)
    syscall(SYS_futex, &lock->held, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    (void)lock;
#endif
}

void YieldThread() { sched_yield(); }
