/*
 * Supplies the sleep and wake steps for the lock word, using the system's address waits when
 * LockInit has found them. The two function pointers are shared by all locks of the process and
 * are set at most once.
 */
#include "platform/lock.h"
#include <windows.h>
#include "platform/lock_spin.h"

namespace {

// WaitOnAddress and WakeByAddressSingle, where the system has them (Windows 8
// and later, Wine); without them a waiter sleeps a millisecond at a time.
typedef BOOL(WINAPI* WaitOnAddressProc)(volatile VOID*, PVOID, SIZE_T, DWORD);
typedef VOID(WINAPI* WakeByAddressProc)(PVOID);
WaitOnAddressProc waitOnAddress;
WakeByAddressProc wakeByAddress;

void FindAddressWaits() {
    static LONG looked = 0;
    // Only the first caller looks. Others return at once, perhaps before the pointers are set, and
    // sleep instead until they are.
    if (InterlockedCompareExchange(&looked, 1, 0) != 0) return;
    HMODULE base = GetModuleHandleW(L"kernelbase.dll");
    if (!base) return;
    WaitOnAddressProc wait = reinterpret_cast<WaitOnAddressProc>(
        reinterpret_cast<void*>(GetProcAddress(base, "WaitOnAddress")));
    WakeByAddressProc wake = reinterpret_cast<WakeByAddressProc>(
        reinterpret_cast<void*>(GetProcAddress(base, "WakeByAddressSingle")));
    if (!wait || !wake) return;
    // Wake is published first, so a thread that sees waitOnAddress also sees wakeByAddress.
    __atomic_store_n(&wakeByAddress, wake, __ATOMIC_RELEASE);
    __atomic_store_n(&waitOnAddress, wait, __ATOMIC_RELEASE);
}

}  // namespace

void LockInit(PlatformLock* lock) {
    FindAddressWaits();
    lock->state = 0;
}

void LockDelete(PlatformLock*) {}

void LockWaitAndEnter(PlatformLock* lock) {
    LockWaitAndEnterWith(lock, [](int32_t* word) {
        WaitOnAddressProc wait = __atomic_load_n(&waitOnAddress, __ATOMIC_ACQUIRE);
        int32_t marked = 2;
        // Returns at once if the word is no longer 2, and after a millisecond at the latest.
        if (wait) wait(word, &marked, sizeof marked, 1);
        else Sleep(1);
    });
}

void LockWakeWaiter(int32_t* word) {
    if (WakeByAddressProc wake = __atomic_load_n(&wakeByAddress, __ATOMIC_ACQUIRE)) wake(word);
}

void YieldThread() { Sleep(0); }
