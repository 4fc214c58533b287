// The 32-bit Windows calling convention promises a stack aligned to 4 bytes
// only, and hosts built with other compilers call the plug-in that way. The
// vector code of the block process must not care: a host calling process and
// processReplacing at every alignment gets the same samples as one calling
// with the stack on a 16-byte boundary.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "host/plugin_host.h"

namespace {

struct ProcessCall {
    ProcessProc proc;
    AEffect* effect;
    float** inputs;
    float** outputs;
    int32_t frames;
    int32_t misalignment;  // bytes below a 16-byte boundary before the arguments
};

// Calls call->proc with esp put `misalignment` bytes below a 16-byte boundary
// before the four arguments are pushed (cdecl, caller cleans up).
void __attribute__((noinline)) CallWithMisalignedStack(const ProcessCall* call) {
    __asm__ volatile(
        "mov %%esp, %%esi\n\t"
        "mov %0, %%edi\n\t"
        "and $-16, %%esp\n\t"
        "sub 20(%%edi), %%esp\n\t"
        "push 16(%%edi)\n\t"
        "push 12(%%edi)\n\t"
        "push 8(%%edi)\n\t"
        "push 4(%%edi)\n\t"
        "call *(%%edi)\n\t"
        "mov %%esi, %%esp\n\t"
        :
        : "r"(call)
        : "esi", "edi", "eax", "ecx", "edx", "memory", "cc");
}

AEffect* StartedEffect(const PluginLibrary& library) {
    AEffect* effect = library.entry(TestHostCallback);
    if (!effect) return nullptr;
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effect, effMainsChanged, 0, 1);
    return effect;
}

TEST(StackAlignment, BlocksComeOutTheSameAtEveryStackAlignment) {
    PluginLibrary library;
    ASSERT_EQ(OpenPluginLibrary(DefaultPluginPath(), &library), 1) << DefaultPluginPath();
    hostVersionAnswer = 2400;
    AEffect* reference = StartedEffect(library);
    AEffect* probe = StartedEffect(library);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(probe, nullptr);

    const int32_t frames = 1031;
    std::vector<float> left(frames), right(frames);
    uint32_t seed = 12345;
    for (int32_t i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        left[static_cast<size_t>(i)] = static_cast<float>(static_cast<int32_t>(seed) >> 8) * 1.0e-7f;
        right[static_cast<size_t>(i)] = i == 0 ? 1.0f : 0.0f;
    }
    float* inputs[2] = {left.data(), right.data()};

    for (int32_t misalignment = 0; misalignment < 16; misalignment += 4) {
        for (int accumulate = 0; accumulate < 2; ++accumulate) {
            SCOPED_TRACE(testing::Message() << "misalignment " << misalignment << ", accumulate " << accumulate);
            std::vector<float> expected[2] = {std::vector<float>(frames, 0.25f), std::vector<float>(frames, 0.25f)};
            std::vector<float> got[2] = {expected[0], expected[1]};
            float* expectedOut[2] = {expected[0].data(), expected[1].data()};
            float* gotOut[2] = {got[0].data(), got[1].data()};
            ProcessProc proc = accumulate ? reference->process : reference->processReplacing;
            proc(reference, inputs, expectedOut, frames);
            const ProcessCall call = {accumulate ? probe->process : probe->processReplacing, probe, inputs, gotOut,
                                      frames, misalignment};
            CallWithMisalignedStack(&call);
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_EQ(std::memcmp(expected[channel].data(), got[channel].data(), sizeof(float) * frames), 0)
                    << "channel " << channel;
        }
    }
    Dispatch(reference, effClose);
    Dispatch(probe, effClose);
    ClosePluginLibrary(&library);
}

}  // namespace
