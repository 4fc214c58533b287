// Creation and destruction of the Engine, including the destruction deferred
// to a running block process call.
#include "bank/engine.h"
#include <atomic>
#include <cstring>
#include "bank/factory_bank.h"
#include "engine/delay_memory.h"
#include "platform/memory.h"

namespace {
std::atomic<int> liveEngines{0};
}

int LiveEngineCount() { return liveEngines.load(); }

Engine* CreateEngine() {
    Engine* engine = static_cast<Engine*>(ZeroAlloc(sizeof(Engine)));
    if (!engine) return nullptr;
    engine->halfRate = 22050.0f;
    LockInit(&engine->lock);
    // Counted only once the allocation has succeeded, so each increment is matched by the
    // decrement in DestroyEngine.
    ++liveEngines;
    engine->currentBank = 1;
    engine->currentPreset = 1;
    BuildFactoryRecord(FactoryEntry(1), &engine->currentRecord);
    engine->compareCopy = engine->currentRecord;
    return engine;
}

Engine** NewEngineSlot() {
    return static_cast<Engine**>(ZeroAlloc(sizeof(Engine*)));
}

// Empties the cell but does not free it; the two functions below do that. ReleaseAll runs while
// the lock and the Engine's memory still exist.
void DestroyEngine(Engine** slot) {
    if (!slot || !*slot) return;
    Engine* engine = *slot;
    ReleaseAll(engine);
    LockDelete(&engine->lock);
    ZeroFree(engine);
    --liveEngines;
    *slot = nullptr;
}

void RequestEngineDestroy(Engine** slot) {
    if (!slot) return;
    Engine* engine = *slot;
    if (engine) {
        // Testing processing and setting destroyRequested under one hold of the lock keeps
        // processing from changing in between for code that takes the same lock.
        LockEnter(&engine->lock);
        int running = engine->processing == 1;
        if (running) engine->destroyRequested = 1;
        LockLeave(&engine->lock);
        // The running call now owns both the Engine and the slot cell.
        if (running) return;
        // Called after LockLeave because DestroyEngine deletes this very lock.
        DestroyEngine(slot);
    }
    ZeroFree(slot);
}

void FinishRequestedDestroy(Engine** slot) {
    DestroyEngine(slot);
    ZeroFree(slot);
}
