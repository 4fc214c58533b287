// A bare Engine for the reverb tests: zero-filled with its lock, as the
// Engine's creation leaves it, without banks or stored paths; and a few
// record and signal helpers.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>
#include "instance/engine.h"
#include "bank/factory_bank.h"
#include "engine/block_path.h"
#include "engine/delay_memory.h"
#include "engine/field_ranges.h"
#include "instance/block_protocol.h"
#include "instance/reverb_state.h"
#include "platform/memory.h"

namespace testing_engine {

struct BareEngine {
    Engine* engine;
    BareEngine() {
        engine = static_cast<Engine*>(ZeroAlloc(sizeof(Engine)));
        engine->halfRate = 22050.0f;
        LockInit(&engine->lock);
    }
    ~BareEngine() {
        ReleaseAll(engine);
        LockDelete(&engine->lock);
        ZeroFree(engine);
    }
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;
    Engine* operator->() { return engine; }
};

inline PresetRecord FactoryRecord(int number) {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    BuildFactoryRecord(FactoryEntry(number), &record);
    return record;
}

// Every comb feedback and loop coefficient, the colour coefficient, both
// direct weights and every diffuser gain at 0: the network is then 24 times
// its input, delayed by the pre-delay.
inline PresetRecord QuietNetworkRecord() {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    for (ChannelParams* p : {&record.left, &record.right}) {
        p->colorDelay = 1.0f;
        for (float& d : p->refDelay) d = 0.01f;
        p->decayDelay = 0.01f;
        for (float& d : p->diffuseDelay) d = 0.005f;
        p->dryLevel = 0.5f;
        p->wetLevel = 0.5f;
        p->wetTrim = 0.025f;
    }
    return record;
}

// A record with every field drawn inside its producible range (the spare
// fields stay 0). The delays of the half-second lines stay inside them, the
// diffusers' near the factory's (up to 70 ms).
inline PresetRecord RandomRecord(uint32_t seed) {
    std::mt19937 random(seed);
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.name, "random");
    for (ChannelParams* p : {&record.left, &record.right})
        for (int index = 0; index < kParamSpare; ++index) {
            FieldRange range = ProducibleRange(index);
            if (index >= RefDelayParam(3) && index < kParamRefFeedback) range.high = 0.5f;
            if (index >= kParamDiffuseDelay && index < kParamDiffuseGain) range.high = 0.07f;
            *ChannelParamField(p, index) = std::uniform_real_distribution<float>(range.low, range.high)(random);
        }
    return record;
}

inline std::vector<float> Noise(int frames, uint32_t seed, float level = 0.5f) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-level, level);
    std::vector<float> signal(frames);
    for (float& x : signal) x = sample(random);
    return signal;
}

// Delay in samples between a line's write and read positions.
inline int32_t PlacedDelay(const DelayLine& line) {
    int32_t length = line.byteSize / 4;
    int32_t back = static_cast<int32_t>(line.writePos - line.readPos);
    return back < 0 ? back + length : back;
}

// The block process's code paths this build and processor run: the baseline,
// and the AVX2 path where there is one.
inline std::vector<int> RunnablePaths() {
    std::vector<int> paths{kBaselinePath};
    if (Avx2PathAvailable()) paths.push_back(kAvx2Path);
    return paths;
}

inline const char* PathName(int path) { return path == kAvx2Path ? "AVX2 path" : "baseline path"; }

// Runs the block process on `path` for the scope's lifetime, then returns to
// the processor check's choice.
struct ScopedPath {
    int previous;
    explicit ScopedPath(int path) : previous(ActiveBlockPath()) { SelectBlockPath(path); }
    ~ScopedPath() { SelectBlockPath(previous); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;
};

inline uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

}  // namespace testing_engine
