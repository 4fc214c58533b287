// Bank files (".bnk"): a 268-byte header and the working copies of the presets,
// everything after the signature scrambled with the bank signature as key.
#pragma once

struct BankSet;
struct Engine;

int SaveBankFile(BankSet* set, const char* path, int bank);  // 1 when the whole file was written
int LoadBankFile(BankSet* set, const char* path, int bank);  // 1 when the file was read into the slot

// The user's save and load, with the common file dialogs (Windows only).
int SaveBank(void* ownerWindow, Engine* engine, int bank);
int LoadBank(void* ownerWindow, Engine* engine, int bank);
