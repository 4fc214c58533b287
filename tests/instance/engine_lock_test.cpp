// The Engine's lock (platform/lock.h): it keeps threads out of each other's
// copies however hard they contend, and a thread that finds it held sleeps
// until it is free instead of spinning on it.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "platform/lock.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

// Processor time the calling thread has used, in milliseconds.
double ThreadMilliseconds() {
#if defined(_WIN32)
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    auto ticks = [](FILETIME t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
#else
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

TEST(EngineLockTest, ContendingThreadsNeverShareIt) {
    PlatformLock lock;
    LockInit(&lock);
    // Two words changed apart under the lock: a thread that saw them differ
    // was let in while another was inside.
    long first = 0, second = 0;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 50000; ++k) {
                LockEnter(&lock);
                if (first != second) torn.fetch_add(1, std::memory_order_relaxed);
                ++first;
                ++second;
                LockLeave(&lock);
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(first, 4 * 50000);
    EXPECT_EQ(second, first);
    EXPECT_EQ(torn.load(), 0);
    LockDelete(&lock);
}

TEST(EngineLockTest, AWaiterSleepsUntilTheHolderLetsGo) {
    PlatformLock lock;
    LockInit(&lock);
    LockEnter(&lock);
    std::atomic<bool> inside{false};
    std::atomic<double> waited{0.0};
    std::thread waiter([&] {
        const double start = ThreadMilliseconds();
        LockEnter(&lock);
        waited = ThreadMilliseconds() - start;
        inside = true;
        LockLeave(&lock);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(inside.load());
    LockLeave(&lock);
    waiter.join();
    EXPECT_TRUE(inside.load());
    // A spinning waiter would have used most of the 300 ms.
    EXPECT_LT(waited.load(), 100.0);
    LockDelete(&lock);
}

}  // namespace
