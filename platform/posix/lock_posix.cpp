/*
 * Builds the native pthread mutex inside the storage bytes of PlatformLock, so no allocation is
 * made. LockInit must come before any other call on a lock, and LockDelete last, with nobody
 * holding it.
 */
#include "platform/lock.h"
#include <pthread.h>
#include <sched.h>

static_assert(sizeof(pthread_mutex_t) <= sizeof(PlatformLock::storage), "lock storage too small");

static pthread_mutex_t* Native(PlatformLock* lock) {
    return reinterpret_cast<pthread_mutex_t*>(lock->storage);
}

// Null attributes give the default mutex, which its holder must not enter again.
void LockInit(PlatformLock* lock) { pthread_mutex_init(Native(lock), nullptr); }
void LockEnter(PlatformLock* lock) { pthread_mutex_lock(Native(lock)); }
void LockLeave(PlatformLock* lock) { pthread_mutex_unlock(Native(lock)); }
void LockDelete(PlatformLock* lock) { pthread_mutex_destroy(Native(lock)); }
void YieldThread() { sched_yield(); }
