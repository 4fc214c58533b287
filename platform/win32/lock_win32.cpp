#include "platform/lock.h"
#include <windows.h>
#include "platform/lock_spin.h"

// The waiters sleep on an auto-reset event: a wake that finds no one asleep
// leaves it set, and the next waiter only tries the lock once more. Without
// an event (none could be made) they sleep a millisecond at a time.
void LockInit(PlatformLock* lock) {
    lock->held = 0;
    lock->waiters = 0;
    lock->wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

void LockDelete(PlatformLock* lock) {
    if (lock->wakeEvent) CloseHandle(lock->wakeEvent);
    lock->wakeEvent = nullptr;
}

void LockWaitAndEnter(PlatformLock* lock) {
    LockWaitAndEnterWith(lock, [](PlatformLock* waited) {
        if (waited->wakeEvent) WaitForSingleObject(waited->wakeEvent, 1);
        else Sleep(1);
    });
}

void LockWakeWaiter(PlatformLock* lock) {
    if (lock->wakeEvent) SetEvent(lock->wakeEvent);
}

void YieldThread() { Sleep(0); }
