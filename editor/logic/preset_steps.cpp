/*
 * Moves the Engine's selection by one preset or bank, with both counted from 1.
 */
#include "editor/logic/preset_steps.h"
#include "instance/preset_ops.h"

void StepNextPreset(Engine* engine) {
    if (!engine) return;
    if (CurrentPreset(engine) < CurrentPresetCount(engine))
        SelectPreset(engine, CurrentBank(engine), CurrentPreset(engine) + 1);
}

void StepPreviousPreset(Engine* engine) {
    if (!engine) return;
    if (CurrentPreset(engine) > 1) SelectPreset(engine, CurrentBank(engine), CurrentPreset(engine) - 1);
}

void StepBank(Engine* engine, int direction) {
    if (!engine) return;
    int bank = CurrentBank(engine);
    int preset = CurrentPreset(engine);
    // The last try lands on the starting bank: from 3 upward the order is 4, 1, 2, 3.
    for (int tried = 0; tried < kBankSlots; ++tried) {
        bank += direction > 0 ? 1 : -1;
        if (bank > kBankSlots) bank = 1;
        if (bank < 1) bank = kBankSlots;
        if (PresetName(engine, bank, preset)) break;
        // A nearer bank holding only preset 1 wins over a farther one that holds the current
        // number.
        if (PresetName(engine, bank, 1)) {
            preset = 1;
            break;
        }
    }
    SelectPreset(engine, bank, preset);
}
