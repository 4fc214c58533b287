// The channel code's entry points realign the stack (engine/CMakeLists.txt,
// NIMBO_PATH_ENTRY): on 32-bit Windows a host may call with the stack
// aligned to 4 bytes only, and the code inside each path takes 16 bytes
// (baseline) or 32 (AVX2) for granted. Each path's pair and channel process,
// called with the stack 4, 8 and 12 bytes off a 16-byte boundary, runs and
// gives the bits of a call from an aligned stack.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "engine/block_process.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

#if defined(__i386__)
#define NIMBO_SYMBOL_TEXT(prefix, name) #prefix #name
#define NIMBO_SYMBOL(prefix, name) NIMBO_SYMBOL_TEXT(prefix, name)
#define NIMBO_CALL_OFF_BOUNDARY NIMBO_SYMBOL(__USER_LABEL_PREFIX__, NimboCallOffBoundary)

// Calls function(args[0] .. args[5]) with the stack pointer `offset` bytes
// below a 16-byte boundary at the call, where the 32-bit ABIs GCC follows
// have it on the boundary.
extern "C" void NimboCallOffBoundary(const void* function, const uint32_t* args, uint32_t offset);
__asm__(".text\n"
        ".globl " NIMBO_CALL_OFF_BOUNDARY "\n" NIMBO_CALL_OFF_BOUNDARY ":\n"
        "  pushl %ebp\n"
        "  movl %esp, %ebp\n"
        "  pushl %esi\n"
        "  movl 12(%ebp), %esi\n"
        "  andl $-16, %esp\n"
        "  subl $32, %esp\n"
        "  subl 16(%ebp), %esp\n"
        "  movl 0(%esi), %eax\n"
        "  movl %eax, 0(%esp)\n"
        "  movl 4(%esi), %eax\n"
        "  movl %eax, 4(%esp)\n"
        "  movl 8(%esi), %eax\n"
        "  movl %eax, 8(%esp)\n"
        "  movl 12(%esi), %eax\n"
        "  movl %eax, 12(%esp)\n"
        "  movl 16(%esi), %eax\n"
        "  movl %eax, 16(%esp)\n"
        "  movl 20(%esi), %eax\n"
        "  movl %eax, 20(%esp)\n"
        "  call *8(%ebp)\n"
        "  movl -4(%ebp), %esi\n"
        "  leave\n"
        "  ret\n");

template <typename T>
uint32_t Word(T value) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
}

struct Entries {
    PairProcess pair;
    ChannelProcess channel;
};

Entries PathEntries(int path) {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (path == kAvx2Path) return {ProcessPairAvx2, ProcessChannelAvx2};
#endif
    return {ProcessPairBaseline, ProcessChannelBaseline};
}

// An engine playing "R1 PLATE 1" at 44100 Hz, its coefficients up to date.
void Start(BareEngine* engine) {
    (*engine)->currentRecord = FactoryRecord(1);
    ASSERT_EQ(Configure(engine->engine, 44100.0f, 2), 1);
    UpdateCoefficients(engine->engine);
}
#endif

TEST(EntryAlignmentTest, EachPathRunsAndKeepsItsBitsFromAStackOffItsBoundary) {
#if !defined(__i386__)
    GTEST_SKIP() << "64-bit callers keep the stack aligned";
#else
    const std::vector<float> inL = Noise(4096, 3), inR = Noise(4096, 4);
    for (int path : RunnablePaths()) {
        SCOPED_TRACE(PathName(path));
        const Entries entries = PathEntries(path);
        BareEngine aligned, off;
        Start(&aligned);
        Start(&off);
        const float* noOld[2] = {nullptr, nullptr};
        const float* in[2] = {inL.data(), inR.data()};
        std::vector<float> want[2], got[2];
        int done = 0, call = 0;
        for (int frames : {16, 512, 16, 64, 512}) {
            for (int k = 0; k < 2; ++k) {
                want[k].assign(frames, 0.0f);
                got[k].assign(frames, 0.0f);
            }
            const uint32_t offset = 4u * static_cast<uint32_t>(1 + call++ % 3);
            const float* from[2] = {in[0] + done, in[1] + done};
            ChannelState* alignedPair[2] = {&aligned->channel[0], &aligned->channel[1]};
            ChannelState* offPair[2] = {&off->channel[0], &off->channel[1]};
            float* wantOut[2] = {want[0].data(), want[1].data()};
            float* gotOut[2] = {got[0].data(), got[1].data()};
            if (frames != 64) {  // both channels in lockstep
                entries.pair(alignedPair, noOld, from, wantOut, frames, 0);
                const uint32_t args[6] = {Word(offPair), Word(noOld), Word(from), Word(gotOut),
                                          static_cast<uint32_t>(frames), 0};
                NimboCallOffBoundary(reinterpret_cast<const void*>(entries.pair), args, offset);
            } else {  // one channel after the other
                for (int k = 0; k < 2; ++k) {
                    entries.channel(alignedPair[k], nullptr, from[k], wantOut[k], frames, 0);
                    const uint32_t args[6] = {Word(offPair[k]), 0, Word(from[k]), Word(gotOut[k]),
                                              static_cast<uint32_t>(frames), 0};
                    NimboCallOffBoundary(reinterpret_cast<const void*>(entries.channel), args, offset);
                }
            }
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j < frames; ++j)
                    ASSERT_EQ(Bits(got[k][j]), Bits(want[k][j]))
                        << "channel " << k << ", sample " << done + j << ", stack " << offset << " bytes off";
            done += frames;
        }
    }
#endif
}

}  // namespace
