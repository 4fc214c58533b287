// The Engine's preset and bank operations and accessors (user-interface thread).
// Each states whether it takes the Engine lock.
#pragma once
#include "instance/engine.h"

void SelectPreset(Engine* engine, int bank, int preset);      // lock for the record swap
void ResetPreset(Engine* engine, int bank, int preset);       // lock when current
void ResetBank(Engine* engine, int bank);                     // lock when current
void SwapCompare(Engine* engine);                             // lock
int NewBank(Engine* engine, int bank, int presetCount);       // lock for the record copies; 1 or 0
int CopyPreset(Engine* engine, int bank, int preset);         // lock for the write-back; 1 or 0
int PastePreset(Engine* engine, int bank, int preset);        // lock when current; 1 or 0
void SetPresetName(Engine* engine, int bank, int preset, const char* text);  // lock

// Accessors (no lock unless said).
int CurrentBank(const Engine* engine);
int CurrentPreset(const Engine* engine);
int CurrentPresetCount(Engine* engine);
const char* PresetName(Engine* engine, int bank, int preset);  // none when there is no such preset
int PresetMark(Engine* engine, int bank, int preset);
void CurrentRecordName(Engine* engine, char out[kPresetNameSize]);  // lock
int CurrentVersionMark(Engine* engine);                              // lock
const char* CurrentBankName(Engine* engine);
int32_t* KeepMask(Engine* engine);
BankSet* EngineBanks(Engine* engine);
