// The host's floating-point mode around the block process: whatever mode the
// host's thread is in (the defaults, flush to zero already set, another
// rounding, status flags left raised), every process call gives it back as it
// found it, on every way out (a block, a block with a ramp, an off switch, an
// overlapping call, a destruction found at entry), on every code path; and
// the output is the same to the bit in every mode.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include <xmmintrin.h>
#include "bank/factory_bank.h"
#include "engine/block_path.h"
#include "instance/block_protocol.h"
#include "instance/engine.h"
#include "instance/reverb_state.h"

namespace {

struct ThreadMode {
    uint32_t mxcsr;
    uint16_t x87;  // the x87 control word
};

ThreadMode ReadMode() {
    ThreadMode mode;
    mode.mxcsr = _mm_getcsr();
    __asm__ volatile("fnstcw %0" : "=m"(mode.x87));
    return mode;
}

void WriteMode(ThreadMode mode) {
    __asm__ volatile("fldcw %0" : : "m"(mode.x87));
    _mm_setcsr(mode.mxcsr);
}

// The host's modes the effect is called in. The x87 word's precision and
// rounding bits are changed with the vector unit's where the host would.
struct HostMode {
    const char* name;
    uint32_t mxcsr;
    uint16_t x87;
};

const HostMode kHostModes[] = {
    {"default", 0x1f80, 0},                            // 0: the thread's own x87 word
    {"flush to zero, denormals are zero", 0x9fc0, 0},
    {"toward zero, x87 single precision", 0x7f80, 0x0c7f},
    {"upward, underflow and inexact raised", 0x5fb0, 0x087f},
    {"downward, flush to zero, x87 single", 0xbf80, 0x047f},
};

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

PresetRecord Factory(int number) {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    BuildFactoryRecord(FactoryEntry(number), &record);
    return record;
}

// One call in `mode`, checked: the mode after it is the one before it.
template <typename Call>
void CallIn(ThreadMode mode, const char* what, Call call) {
    WriteMode(mode);
    const ThreadMode before = ReadMode();
    call();
    const ThreadMode after = ReadMode();
    WriteMode(ThreadMode{0x1f80, mode.x87});
    EXPECT_EQ(after.mxcsr, before.mxcsr) << what;
    EXPECT_EQ(after.x87, before.x87) << what;
}

// Noise, a record change, then silence, in both modes and call sizes of a
// few frames to a long block; the outputs of every call, one after another.
std::vector<float> RenderIn(ThreadMode mode) {
    Engine** slot = NewEngineSlot();
    *slot = CreateEngine();
    Configure(*slot, 44100.0f, 2);
    Clear(*slot);
    const PresetRecord plate = Factory(1), other = Factory(30);
    const int sizes[] = {16, 3, 512, 64, 1000, 48, 7};
    std::vector<float> noise(1001), silence(1001, 0.0f), outL(1000), outR(1000), all;  // the right input one sample on
    uint32_t seed = 7;
    for (float& x : noise) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    for (int round = 0; round < 40; ++round) {
        if (round == 10) CopyInRecord(*slot, &other);
        if (round == 20) CopyInRecord(*slot, &plate);
        const int n = sizes[round % 7];
        const float* in = round < 25 ? noise.data() : silence.data();
        const bool accumulate = round % 3 == 1;
        CallIn(mode, accumulate ? "accumulating block" : "replacing block", [&] {
            (accumulate ? ProcessAccumulate : ProcessReplace)(slot, in, in + 1, outL.data(), outR.data(), n);
        });
        all.insert(all.end(), outL.begin(), outL.begin() + n);
        all.insert(all.end(), outR.begin(), outR.begin() + n);
    }
    RequestEngineDestroy(slot);
    return all;
}

TEST(FloatModeTest, EveryProcessCallGivesTheHostItsModeBack) {
    const ThreadMode thread = ReadMode();
    for (int path : {kBaselinePath, kAvx2Path}) {
        if (!SelectBlockPath(path)) continue;
        std::vector<float> reference;
        for (const HostMode& host : kHostModes) {
            SCOPED_TRACE(testing::Message() << host.name << ", path " << path);
            const ThreadMode mode{host.mxcsr, host.x87 ? host.x87 : thread.x87};
            const std::vector<float> output = RenderIn(mode);
            if (reference.empty()) reference = output;
            ASSERT_EQ(output.size(), reference.size());
            for (size_t j = 0; j < output.size(); ++j)
                ASSERT_EQ(Bits(output[j]), Bits(reference[j])) << "sample " << j;

            // The calls that write nothing.
            Engine** slot = NewEngineSlot();
            *slot = CreateEngine();
            Configure(*slot, 44100.0f, 2);
            std::vector<float> in(64, 0.25f), outL(64), outR(64);
            SetOffSwitch(*slot, 1);
            CallIn(mode, "off switch", [&] { ProcessReplace(slot, in.data(), in.data(), outL.data(), outR.data(), 64); });
            SetOffSwitch(*slot, 0);
            (*slot)->processing = 1;  // as if another call were running
            CallIn(mode, "overlapping call",
                   [&] { ProcessAccumulate(slot, in.data(), in.data(), outL.data(), outR.data(), 64); });
            Engine* engine = *slot;
            const int live = LiveEngineCount();
            RequestEngineDestroy(slot);  // marked while "running": the next call destroys the Engine
            engine->processing = 0;
            CallIn(mode, "destruction", [&] { ProcessReplace(slot, in.data(), in.data(), outL.data(), outR.data(), 64); });
            EXPECT_EQ(LiveEngineCount(), live - 1);
        }
    }
    SelectBlockPath(Avx2PathAvailable() ? kAvx2Path : kBaselinePath);
    WriteMode(thread);
}

}  // namespace
