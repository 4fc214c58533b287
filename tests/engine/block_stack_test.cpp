// The stack the block process uses stays well inside kBlockProcessStack, the
// room the block protocol commits before running channel code built without
// stack probes (Windows): the deepest call measured on every path, in both
// modes, with and without lockstep, with a ramp, and in pieces.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/block_process.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

enum : uint32_t { kPainted = 0x5a17c3e9u };
enum { kPaintedBytes = 2 * kBlockProcessStack };

// Fills a frame below the caller's with a pattern; gives the frame's lowest
// and highest addresses.
__attribute__((noinline)) void PaintBelow(uintptr_t* lowest, uintptr_t* highest) {
    volatile uint32_t area[kPaintedBytes / 4];
    for (int j = kPaintedBytes / 4 - 1; j >= 0; --j) area[j] = kPainted;  // downwards, page after page
    *lowest = reinterpret_cast<uintptr_t>(&area[0]);
    *highest = reinterpret_cast<uintptr_t>(&area[kPaintedBytes / 4 - 1]);
}

// The lowest address above `lowest` that no longer holds the pattern.
__attribute__((noinline)) uintptr_t DeepestWrite(uintptr_t lowest, uintptr_t highest) {
    for (uintptr_t at = lowest; at < highest; at += 4)
        if (*reinterpret_cast<volatile const uint32_t*>(at) != kPainted) return at;
    return highest;
}

// Bytes of stack below the caller's frame that `call` used.
template <typename Call>
__attribute__((noinline)) size_t StackUsed(Call call) {
    uintptr_t lowest, highest;
    PaintBelow(&lowest, &highest);
    call();
    return highest - DeepestWrite(lowest, highest);
}

TEST(BlockStackTest, TheDeepestCallStaysWellInsideTheCommittedRoom) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers change the frames";
#endif
    size_t deepest = 0;
    for (int path : {kBaselinePath, kAvx2Path}) {
        if (!SelectBlockPath(path)) continue;
        BareEngine engine;
        engine->currentRecord = FactoryRecord(1);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        const int frames = 4096;
        std::vector<float> inL(frames, 0.25f), inR(frames, -0.25f), outL(frames), outR(frames);
        const int sizes[] = {16, 64, 512, frames};
        for (int n : sizes) {
            CopyInRecord(engine.engine, &engine->currentRecord);  // a ramp in the first call
            auto replace = [&] { ProcessReplace(&engine.engine, inL.data(), inR.data(), outL.data(), outR.data(), n); };
            auto accumulate = [&] {
                ProcessAccumulate(&engine.engine, inL.data(), inR.data(), outL.data(), outR.data(), n);
            };
            auto apart = [&] {  // the left channel in place, the right one not: one channel after the other
                ProcessReplace(&engine.engine, inL.data(), inR.data(), inL.data(), outR.data(), n);
            };
            auto inPlace = [&] {  // both in place: kept aside in pieces for the output check
                ProcessReplace(&engine.engine, inL.data(), inR.data(), inL.data(), inR.data(), n);
            };
            for (size_t used : {StackUsed(replace), StackUsed(replace), StackUsed(accumulate), StackUsed(apart),
                                StackUsed(inPlace)})
                deepest = std::max(deepest, used);
        }
    }
    SelectBlockPath(Avx2PathAvailable() ? kAvx2Path : kBaselinePath);
    RecordProperty("deepest", static_cast<int>(deepest));
    EXPECT_GT(deepest, 4096u);  // the measure sees the call
    EXPECT_LT(deepest, static_cast<size_t>(kBlockProcessStack) * 3 / 4) << deepest << " bytes";
}

}  // namespace
