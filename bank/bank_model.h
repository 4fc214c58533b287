// The bank model: a set of bank slots, each a named list of presets held twice
// (default copies as built or loaded, working copies as heard and edited),
// with three lines of bank information and a protection flag.
// Bank numbers run 1..slotCount, preset numbers 1..presetCount; out-of-range
// numbers make every operation do nothing (reads give none or 0).
// No lock of its own: user-interface thread and Engine construction only.
#pragma once
#include <cstdint>
#include "engine/preset_record.h"

enum {
    kBankTextSize = 64,       // name, author, company: 63 characters and the terminator
    kBankHeaderSize = 268,
};

struct Bank {
    char signature[64];
    char name[kBankTextSize];
    char author[kBankTextSize];
    char company[kBankTextSize];
    int32_t isProtected;
    int32_t presetCount;
    int32_t recordSize;
    unsigned char* records;   // presetCount x recordSize x 2: defaults, then working copies
};

struct BankSet {
    int32_t slotCount;
    char signature[64];
    Bank* slots;
};

BankSet* NewBankSet(int slotCount, const char* signature);
void FreeBankSet(BankSet* set);
void ClearBank(BankSet* set, int bank);
int InitBank(BankSet* set, int bank, int presetCount, int recordSize, const char* name,
             const char* author, const char* company, int isProtected);
void PutDefault(BankSet* set, int bank, int preset, const void* record);
void PutWorking(BankSet* set, int bank, int preset, const void* record);
unsigned char* GetWorking(BankSet* set, int bank, int preset);
void RestoreBank(BankSet* set, int bank);
void RestorePreset(BankSet* set, int bank, int preset);
int BankInUse(const BankSet* set, int bank);
const char* GetBankName(BankSet* set, int bank);
const char* GetBankAuthor(BankSet* set, int bank);
const char* GetBankCompany(BankSet* set, int bank);
void SetBankName(BankSet* set, int bank, const char* text);
void SetBankAuthor(BankSet* set, int bank, const char* text);
void SetBankCompany(BankSet* set, int bank, const char* text);
int GetProtected(BankSet* set, int bank);
void SetProtected(BankSet* set, int bank, int value);
int GetPresetCount(BankSet* set, int bank);

// The clipboard preset: the set's 64-byte signature field, one record, a zero byte.
int CopyPresetToClipboard(BankSet* set, int bank, int preset);
int PastePresetFromClipboard(BankSet* set, int bank, int preset);
