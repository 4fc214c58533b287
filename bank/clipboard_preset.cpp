// Copy and paste of one preset through the system clipboard. The block is
// outside input on paste: it is checked for size and signature before a
// single byte reaches the bank.
#include "bank/clipboard_preset.h"
#include <cstring>
#include "bank/bank_model.h"
#include "platform/clipboard.h"
#include "platform/memory.h"

// Carries one preset's working copy to the clipboard and back. Copying builds a zeroed block from
// signature field and record; pasting fetches a block into a buffer of the expected size, and
// PasteClipboardBlock writes to the bank only after this check accepts it. The signature must be
// terminated inside its field before strcmp runs, or the comparison could read on into the record.
int AcceptClipboardBlock(const BankSet* set, const unsigned char* block, uint64_t blockSize, int recordSize) {
    if (!set || !block || recordSize < 1 || blockSize < ClipboardBlockSize(recordSize)) return 0;
    if (!std::memchr(block, 0, kClipboardSignatureSize)) return 0;  // no text in the field
    return std::strcmp(reinterpret_cast<const char*>(block), set->signature) == 0;
}

int PasteClipboardBlock(BankSet* set, int bank, int preset, const unsigned char* block, uint64_t available,
                        uint64_t blockSize) {
    unsigned char* working = GetWorking(set, bank, preset);
    if (!working) return 0;
    int recordSize = set->slots[bank - 1].recordSize;
    // blockSize is the size the block claims, available what can really be read. Both must reach
    // the full size, 64 + 584 + 1 = 649 for a 584-byte record.
    if (available < ClipboardBlockSize(recordSize) || !AcceptClipboardBlock(set, block, blockSize, recordSize))
        return 0;
    std::memcpy(working, block + kClipboardSignatureSize, static_cast<size_t>(recordSize));
    // Ends the name inside its field; a record shorter than that field has no such byte.
    if (recordSize >= kPresetNameSize) working[kPresetNameSize - 1] = 0;
    return 1;
}

int CopyPresetToClipboard(BankSet* set, int bank, int preset) {
    unsigned char* working = GetWorking(set, bank, preset);
    if (!working) return 0;
    int recordSize = set->slots[bank - 1].recordSize;
    uint64_t size = ClipboardBlockSize(recordSize);
    unsigned char* block = static_cast<unsigned char*>(ZeroAlloc(size));
    if (!block) return 0;
    // The block's last byte is never written and stays zero from the allocation.
    std::memcpy(block, set->signature, kClipboardSignatureSize);
    std::memcpy(block + kClipboardSignatureSize, working, static_cast<size_t>(recordSize));
    int ok = ClipboardPutBlock(block, size);
    ZeroFree(block);
    return ok;
}

int PastePresetFromClipboard(BankSet* set, int bank, int preset) {
    // Also proves the bank number valid before it indexes slots below.
    if (!GetWorking(set, bank, preset)) return 0;
    uint64_t size = ClipboardBlockSize(set->slots[bank - 1].recordSize);
    unsigned char* block = static_cast<unsigned char*>(ZeroAlloc(size));
    if (!block) return 0;
    uint64_t blockSize = 0;
    int ok = ClipboardGetBlock(block, size, &blockSize) && PasteClipboardBlock(set, bank, preset, block, size, blockSize);
    ZeroFree(block);
    return ok;
}
