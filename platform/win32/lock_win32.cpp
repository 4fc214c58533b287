/*
 * Wraps a Windows critical section in the caller's PlatformLock, which must be initialised before
 * use, deleted last and not moved in between.
 */
#include "platform/lock.h"
#include <windows.h>

// The section is built inside the caller's storage, so it has to fit.
static_assert(sizeof(CRITICAL_SECTION) <= sizeof(PlatformLock::storage), "lock storage too small");

static CRITICAL_SECTION* Native(PlatformLock* lock) {
    return reinterpret_cast<CRITICAL_SECTION*>(lock->storage);
}

void LockInit(PlatformLock* lock) { InitializeCriticalSection(Native(lock)); }
void LockEnter(PlatformLock* lock) { EnterCriticalSection(Native(lock)); }
void LockLeave(PlatformLock* lock) { LeaveCriticalSection(Native(lock)); }
void LockDelete(PlatformLock* lock) { DeleteCriticalSection(Native(lock)); }
void YieldThread() { Sleep(0); }
