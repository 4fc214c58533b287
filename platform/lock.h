// The one lock primitive of the plug-in: a Win32 critical section on Windows,
// a pthread mutex elsewhere. Held only for short copies and flag changes.
#pragma once
#include <cstdint>

struct PlatformLock {
    alignas(8) unsigned char storage[64];  // large enough for either native lock; 8-byte
                                          // alignment is all GlobalAlloc promises
};

void LockInit(PlatformLock* lock);
void LockEnter(PlatformLock* lock);
void LockLeave(PlatformLock* lock);
void LockDelete(PlatformLock* lock);

// Lets another thread run; used while waiting for a running block process to end.
void YieldThread();
