// The block process's output, pinned to the bit: a 64-bit hash of the output
// of a few records in both modes, at two rates, in odd call sizes and with a
// record change half-way. The expected values are the same on every target
// and every code path (each path this build and processor run is checked); a compiler that fuses a multiply and an add, x87 excess
// precision or a reordered sum changes them, even where the per-tick model
// (compiled with the same flags) would change the same way.
#include <gtest/gtest.h>
#include <cinttypes>
#include <cstdio>
#include "engine/block_process.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

// A generator whose sequence no library version can change.
struct Lcg {
    uint32_t seed;
    float Next(float level) {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f) * level;
    }
};

uint64_t HashSamples(uint64_t hash, const std::vector<float>& samples) {
    for (float x : samples) {
        uint32_t bits = Bits(x);
        for (int b = 0; b < 4; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3ull;  // FNV-1a
        }
    }
    return hash;
}

// Short delays (shorter than a run of ticks), a diffuser without delay, one
// switched off, one with a negative-zero gain, a long colour delay.
PresetRecord EdgeRecord() {
    PresetRecord record = FactoryRecord(30);
    record.left.refDelay[1] = 0.0003f;
    record.left.decayDelay = 0.0f;
    record.left.diffuseDelay[0] = 0.00001f;
    record.left.diffuseGain[1] = 0.0f;
    record.left.diffuseGain[2] = -0.0f;
    record.left.colorDelay = 1.0f;
    record.left.colorCoef = 0.6f;
    record.right.colorDelay = 517.0f;
    record.right.colorCoef = -0.7f;
    record.right.preDelay = 0.0f;
    record.right.refDelay[5] = 0.0f;
    record.right.diffuseDelay[3] = 0.0015f;
    record.right.dryLevel = -0.3f;
    return record;
}

// Every delay at the longest its line holds.
PresetRecord LongestRecord() {
    PresetRecord record = FactoryRecord(1);
    for (ChannelParams* p : {&record.left, &record.right}) {
        p->preDelay = 1.0f;
        p->colorDelay = 1000.0f;
        for (int i = 0; i < 10; ++i) p->refDelay[i] = i < 3 ? 1.0f : 0.5f;
        p->decayDelay = 1.0f;
        for (float& d : p->diffuseDelay) d = 0.5f;
    }
    return record;
}

// Hash of both outputs after rendering `first`, then `second` from the 40th
// call on, in call sizes that cut the framing at odd places, long enough for
// every line to wrap. Accumulating calls start from a noise-filled output.
uint64_t RenderHash(const PresetRecord& first, const PresetRecord& second, float rate, bool accumulate) {
    const int callSizes[] = {1, 7, 30, 48, 49, 333, 512, 1023, 2, 3, 4096, 5, 777, 64, 16};
    const int total = 2 * static_cast<int>(rate) + 7001;
    Lcg random{12345};
    std::vector<float> inL(total), inR(total), outL(total), outR(total);
    for (int j = 0; j < total; ++j) {
        inL[j] = random.Next(0.5f);
        inR[j] = random.Next(0.5f);
        outL[j] = accumulate ? random.Next(0.25f) : 0.0f;
        outR[j] = accumulate ? random.Next(0.25f) : 0.0f;
    }
    inL[0] = inR[10] = 1.0f;

    BareEngine engine;
    CopyInRecord(engine.engine, &first);
    if (Configure(engine.engine, rate, 2) != 1) return 0;
    Clear(engine.engine);
    int done = 0;
    for (int call = 0; done < total; ++call) {
        int n = std::min(callSizes[call % 15], total - done);
        if (call == 40) CopyInRecord(engine.engine, &second);
        (accumulate ? ProcessAccumulate : ProcessReplace)(&engine.engine, inL.data() + done, inR.data() + done,
                                                          outL.data() + done, outR.data() + done, n);
        done += n;
    }
    return HashSamples(HashSamples(0xcbf29ce484222325ull, outL), outR);
}

TEST(OutputBits, HashesOfRenderedRecords) {
    struct Case {
        const char* what;
        PresetRecord first, second;
        float rate;
        bool accumulate;
        uint64_t hash;
    };
    const Case cases[] = {
        {"plate, then preset 49, 44100 Hz, replace", FactoryRecord(1), FactoryRecord(49), 44100.0f, false,
         0xa17f212bdbfff817ull},
        {"plate, then preset 49, 48000 Hz, accumulate", FactoryRecord(1), FactoryRecord(49), 48000.0f, true,
         0x8ea842d6c6714a37ull},
        {"preset 73, then the edge record, 44100 Hz, accumulate", FactoryRecord(73), EdgeRecord(), 44100.0f, true,
         0x9fea62741db03ef3ull},
        {"edge record, then preset 12, 48000 Hz, replace", EdgeRecord(), FactoryRecord(12), 48000.0f, false,
         0x67ad9f2959c34a34ull},
        {"longest delays, then the plate, 44100 Hz, replace", LongestRecord(), FactoryRecord(1), 44100.0f, false,
         0x5dd9c984a2c6fe64ull},
    };
    for (int path : RunnablePaths()) {
        std::printf("checking the %s\n", PathName(path));
        ScopedPath chosen(path);
        for (const Case& c : cases) {
            uint64_t hash = RenderHash(c.first, c.second, c.rate, c.accumulate);
            EXPECT_EQ(hash, c.hash) << PathName(path) << ", " << c.what << ": 0x" << std::hex << hash;
        }
    }
}

}  // namespace
