// The bank set and its slots: building, clearing and filling banks, and the
// default and working copies of their presets.
#include "bank/bank_model.h"
#include <cstring>
#include "platform/memory.h"

namespace {

// Keeps the banks of a set in an array of slots, each owning one heap block with two equal halves
// of preset records. Slot and Record turn the 1-based numbers into pointers and give null when out
// of range, and the other operations rely on that instead of checking again. Edits land in the
// second half, and the restore functions copy the first half over it. Clearing or rebuilding a
// slot frees its block, so record pointers obtained earlier must not be used afterwards.
Bank* Slot(BankSet* set, int bank) {
    if (!set || bank < 1 || bank > set->slotCount) return nullptr;
    return &set->slots[bank - 1];
}

// The cast only lets both overloads share one range check; the result is const again.
const Bank* Slot(const BankSet* set, int bank) { return Slot(const_cast<BankSet*>(set), bank); }

// The default (copy 0) or working (copy 1) record of a preset, or none.
unsigned char* Record(BankSet* set, int bank, int preset, int copy) {
    Bank* slot = Slot(set, bank);
    if (!slot || !slot->records || preset < 1 || preset > slot->presetCount) return nullptr;
    // With 10 presets, the working copy of preset 3 has index 1 * 10 + 2 = 12, so 584-byte records
    // put it at byte 7008. The casts keep the product in 64 bits.
    uint64_t index = static_cast<uint64_t>(copy) * static_cast<uint64_t>(slot->presetCount) +
                     static_cast<uint64_t>(preset - 1);
    return slot->records + index * static_cast<uint64_t>(slot->recordSize);
}

// Cut to 63 characters, zero-filled; text may be the field itself.
void StoreText(char* field, const char* text) {
    // All 64 bytes are replaced, so no tail of a longer old text stays behind to be saved with the
    // header. Null text gives an empty field.
    char copy[kBankTextSize] = {};
    if (text) CopyFixedText(copy, sizeof copy, text);
    std::memcpy(field, copy, sizeof copy);
}

}  // namespace

BankSet* NewBankSet(int slotCount, const char* signature) {
    if (slotCount < 1 || !signature) return nullptr;
    BankSet* set = static_cast<BankSet*>(ZeroAlloc(sizeof(BankSet)));
    if (!set) return nullptr;
    // Zeroed slots count as empty banks: no records, no name, a preset count of 0.
    set->slots = static_cast<Bank*>(ZeroAlloc(static_cast<uint64_t>(slotCount) * sizeof(Bank)));
    if (!set->slots) {
        ZeroFree(set);
        return nullptr;
    }
    set->slotCount = slotCount;
    CopyFixedText(set->signature, sizeof set->signature, signature);
    return set;
}

void FreeBankSet(BankSet* set) {
    if (!set) return;
    // The records must go first, because the only pointers to them are in the slots array.
    for (int bank = 1; bank <= set->slotCount; ++bank) ClearBank(set, bank);
    ZeroFree(set->slots);
    ZeroFree(set);
}

void ClearBank(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    if (!slot) return;
    ZeroFree(slot->records);
    // Also nulls the records pointer, so clearing the slot again cannot free the same block twice.
    std::memset(slot, 0, sizeof *slot);
}

// Bad arguments leave the old bank in place, but a failed allocation leaves the slot empty. The
// texts must not point into this same slot, since it is zeroed before they are read.
int InitBank(BankSet* set, int bank, int presetCount, int recordSize, const char* name, const char* author,
             const char* company, int isProtected) {
    Bank* slot = Slot(set, bank);
    if (!slot || presetCount < 0 || recordSize < 1) return 0;
    ClearBank(set, bank);
    // Room for both halves: 10 presets of 584 bytes take 11680. A count of 0 allocates nothing and
    // still succeeds.
    uint64_t bytes = static_cast<uint64_t>(presetCount) * static_cast<uint64_t>(recordSize) * 2;
    unsigned char* records = nullptr;
    if (bytes != 0) {
        records = static_cast<unsigned char*>(ZeroAlloc(bytes));
        if (!records) return 0;
    }
    std::memcpy(slot->signature, set->signature, sizeof slot->signature);
    StoreText(slot->name, name);
    StoreText(slot->author, author);
    StoreText(slot->company, company);
    slot->isProtected = isProtected;
    slot->presetCount = presetCount;
    slot->recordSize = recordSize;
    slot->records = records;
    return 1;
}

// Reads recordSize bytes from record, so the caller's buffer must be at least that long. The
// working copy stays as it is until a restore.
void PutDefault(BankSet* set, int bank, int preset, const void* record) {
    unsigned char* target = Record(set, bank, preset, 0);
    if (target && record) std::memcpy(target, record, static_cast<size_t>(Slot(set, bank)->recordSize));
}

void PutWorking(BankSet* set, int bank, int preset, const void* record) {
    unsigned char* target = Record(set, bank, preset, 1);
    if (target && record) std::memcpy(target, record, static_cast<size_t>(Slot(set, bank)->recordSize));
}

// Points into the slot's own block, so writes through it change the bank directly.
unsigned char* GetWorking(BankSet* set, int bank, int preset) { return Record(set, bank, preset, 1); }

// Discards the edits of all presets in the bank at once; the defaults are only read.
void RestoreBank(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    if (!slot || !slot->records || slot->presetCount < 1) return;
    uint64_t half = static_cast<uint64_t>(slot->presetCount) * static_cast<uint64_t>(slot->recordSize);
    std::memcpy(slot->records + half, slot->records, static_cast<size_t>(half));
}

void RestorePreset(BankSet* set, int bank, int preset) {
    unsigned char* working = Record(set, bank, preset, 1);
    // One null check covers both copies, because Record applies the same range test to each.
    if (working) std::memcpy(working, Record(set, bank, preset, 0), static_cast<size_t>(Slot(set, bank)->recordSize));
}

// A bank built with an empty name counts as not in use, even if it has presets.
int BankInUse(const BankSet* set, int bank) {
    const Bank* slot = Slot(set, bank);
    return slot && slot->name[0] != 0 && slot->signature[0] != 0;
}

// Points at the live field: a later SetBankName changes the text behind it. An empty slot gives an
// empty string, not null.
const char* GetBankName(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    return slot ? slot->name : nullptr;
}

const char* GetBankAuthor(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    return slot ? slot->author : nullptr;
}

const char* GetBankCompany(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    return slot ? slot->company : nullptr;
}

void SetBankName(BankSet* set, int bank, const char* text) {
    if (Bank* slot = Slot(set, bank)) StoreText(slot->name, text);
}

void SetBankAuthor(BankSet* set, int bank, const char* text) {
    if (Bank* slot = Slot(set, bank)) StoreText(slot->author, text);
}

void SetBankCompany(BankSet* set, int bank, const char* text) {
    if (Bank* slot = Slot(set, bank)) StoreText(slot->company, text);
}

int GetProtected(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    return slot ? slot->isProtected : 0;
}

// The value is stored as given, but SaveBankToPath treats only exactly 1 as protected.
void SetProtected(BankSet* set, int bank, int value) {
    if (Bank* slot = Slot(set, bank)) slot->isProtected = value;
}

int GetPresetCount(BankSet* set, int bank) {
    Bank* slot = Slot(set, bank);
    return slot ? slot->presetCount : 0;
}
