// The records the benchmarks render, and a bare Engine to render them with.
#pragma once
#include <cstring>
#include "instance/engine.h"
#include "bank/factory_bank.h"
#include "instance/reverb_state.h"
#include "platform/memory.h"

namespace bench {

// Factory preset `number` (1 to 73), as the factory bank builds it.
inline PresetRecord FactoryRecord(int number) {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    BuildFactoryRecord(FactoryEntry(number), &record);
    return record;
}

// "R1 PLATE 1".
inline PresetRecord PlateRecord() { return FactoryRecord(1); }

// The plate with every delay at the longest its line holds: one-second lines
// at 1 s, half-second lines at 0.5 s, the colour delay at 1000 samples.
inline PresetRecord LongestDelaysRecord() {
    PresetRecord record = PlateRecord();
    for (ChannelParams* p : {&record.left, &record.right}) {
        p->preDelay = 1.0f;
        p->colorDelay = 1000.0f;
        for (int i = 0; i < 10; ++i) p->refDelay[i] = i < 3 ? 1.0f : 0.5f;
        p->decayDelay = 1.0f;
        for (float& d : p->diffuseDelay) d = 0.5f;
    }
    return record;
}

// An Engine with just its lock and reverb state (no banks), configured for
// `rate` (44100 Hz unless given), two channels, playing `record`.
inline Engine* NewBenchEngine(const PresetRecord& record, float rate = 44100.0f) {
    Engine* engine = static_cast<Engine*>(ZeroAlloc(sizeof(Engine)));
    if (!engine) return nullptr;
    engine->halfRate = 22050.0f;
    LockInit(&engine->lock);
    engine->currentRecord = record;
    Configure(engine, rate, 2);
    Clear(engine);
    return engine;
}

inline void FreeBenchEngine(Engine* engine) {
    ReleaseAll(engine);
    LockDelete(&engine->lock);
    ZeroFree(engine);
}

}  // namespace bench
