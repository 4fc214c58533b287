// Building the factory bank into a slot.
#include "bank/factory_bank.h"
#include "bank/bank_model.h"

int BuildFactoryBank(BankSet* set, int bank) {
    if (!InitBank(set, bank, kFactoryPresetCount, kPresetRecordSize, "Derozavuz Ivovar 1", nullptr,
                  "Harmonic Lathes & Echo Foundry", 1))
        return 0;
    // Numbers run from 1 to 73, exactly the range FactoryEntry accepts, so BuildFactoryRecord,
    // which does not check its entry, never gets a null one here.
    for (int preset = 1; preset <= kFactoryPresetCount; ++preset) {
        PresetRecord record;
        BuildFactoryRecord(FactoryEntry(preset), &record);
        PutDefault(set, bank, preset, &record);
        PutWorking(set, bank, preset, &record);
    }
    return 1;
}
