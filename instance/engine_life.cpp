// Creation and destruction of the Engine, including the destruction deferred
// to a running block process call.
#include "instance/engine.h"
#include <atomic>
#include <cstring>
#include "bank/bank_file.h"
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "instance/engine_memory.h"
#include "bank/factory_bank.h"
#include "instance/reverb_state.h"
#include "platform/kvstore.h"
#include "platform/memory.h"

namespace {
std::atomic<int> liveEngines{0};

// The working copy of (bank, preset) into the current and compare records;
// nothing when there is no such preset.
void TakeCurrentFromBank(Engine* engine) {
    const unsigned char* working = GetWorking(engine->banks, engine->currentBank, engine->currentPreset);
    if (!working) return;
    std::memcpy(&engine->currentRecord, working, sizeof engine->currentRecord);
    engine->compareCopy = engine->currentRecord;
}

}  // namespace

int LiveEngineCount() { return liveEngines.load(); }

// UI thread; no other thread knows the Engine yet, so no lock is taken.
Engine* CreateEngine() {
    Engine* engine = static_cast<Engine*>(ZeroAlloc(sizeof(Engine)));
    if (!engine) return nullptr;
    engine->halfRate = 22050.0f;
    LockInit(&engine->lock);
    ++liveEngines;
    Engine* slot = engine;

    KvReadString(NIMBO_ENGINE_KEY, NIMBO_LOAD_PATH_VALUE, engine->loadBankPath, kBankPathSize);
    KvReadString(NIMBO_ENGINE_KEY, NIMBO_SAVE_PATH_VALUE, engine->saveBankPath, kBankPathSize);

    engine->banks = NewBankSet(kBankSlots, NIMBO_BANK_SIGNATURE);
    if (!engine->banks || !BuildFactoryBank(engine->banks, 1)) {
        DestroyEngine(&slot);
        return nullptr;
    }
    engine->currentBank = 1;
    engine->currentPreset = 1;
    TakeCurrentFromBank(engine);

    // The files last saved or loaded for each bank; a file that cannot be
    // read is skipped (its slot keeps its bank or is left empty).
    char path[kBankPathSize];
    for (int bank = 1; bank <= kBankSlots; ++bank) {
        if (!ReadRememberedBankFile(bank, path)) continue;
        if (LoadBankFile(engine->banks, path, bank) && bank == 1) TakeCurrentFromBank(engine);
    }
    return engine;
}

Engine** NewEngineSlot() {
    return static_cast<Engine**>(ZeroAlloc(sizeof(Engine*)));
}

// UI thread, or the audio thread for a deferred destruction; the caller is the
// Engine's last user, so no lock is needed around the release.
void DestroyEngine(Engine** slot) {
    if (!slot || !*slot) return;
    Engine* engine = *slot;
    KvWriteString(NIMBO_ENGINE_KEY, NIMBO_LOAD_PATH_VALUE, engine->loadBankPath);
    KvWriteString(NIMBO_ENGINE_KEY, NIMBO_SAVE_PATH_VALUE, engine->saveBankPath);
    ReleaseAll(engine);
    FreeBankSet(engine->banks);
    engine->banks = nullptr;
    LockDelete(&engine->lock);
    ZeroFree(engine);
    --liveEngines;
    *slot = nullptr;
}

void RequestEngineDestroy(Engine** slot) {
    if (!slot) return;
    Engine* engine = *slot;
    if (engine) {
        LockEnter(&engine->lock);
        int running = engine->processing == 1;
        if (running) engine->destroyRequested = 1;
        LockLeave(&engine->lock);
        // The running call now owns both the Engine and the slot cell.
        if (running) return;
        DestroyEngine(slot);
    }
    ZeroFree(slot);
}

void FinishRequestedDestroy(Engine** slot) {
    DestroyEngine(slot);
    ZeroFree(slot);
}
