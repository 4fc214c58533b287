// The bank file: a 268-byte header (the slot's header image) and the working
// copies of the presets; everything after the 64-byte signature field is
// scrambled with the signature text as key, the header run (bytes 64..267)
// and the data run (from 268) each on its own.
#include "bank/bank_file.h"
#include <cstddef>
#include <cstring>
#include "bank/bank_image.h"
#include "bank/bank_model.h"
#include "bank/bank_scramble.h"
#include "platform/files.h"
#include "platform/memory.h"

// Moves a bank between its slot and the file form. Every load ends in LoadBankFromSource, which
// pulls bytes through a read callback, so a file and a memory buffer pass the same checks. It
// judges signature and sizes before it clears the slot, and fills both halves of the new record
// block alike. Saving scrambles the slot itself in place, writes it and unscrambles it, so nothing
// else may read the slot until SaveBankFile returns. The offsets matter because the header is
// copied as raw struct bytes.
static_assert(offsetof(Bank, name) == 64 && offsetof(Bank, isProtected) == 256 &&
                  offsetof(Bank, presetCount) == 260 && offsetof(Bank, recordSize) == 264,
              "the bank header fields form the 268-byte file header");

namespace {

enum { kSignatureField = 64, kHeaderRun = kBankHeaderSize - kSignatureField };

// Only the first 268 bytes belong to the file. The records pointer lies behind them, so a header
// copy must use kBankHeaderSize, not sizeof(Bank).
unsigned char* HeaderBytes(Bank* slot) { return reinterpret_cast<unsigned char*>(slot); }

// The working copies: the second half of the records.
unsigned char* WorkingRun(Bank* slot, uint64_t* length) {
    *length = static_cast<uint64_t>(slot->presetCount > 0 ? slot->presetCount : 0) *
              static_cast<uint64_t>(slot->recordSize > 0 ? slot->recordSize : 0);
    // A bank without presets yields a null run of length 0, which the scramble routines leave
    // alone.
    if (!slot->records || *length == 0) {
        *length = 0;
        return nullptr;
    }
    return slot->records + *length;
}

// Little-endian whatever the host: 02 00 00 00 gives 2, FF FF FF FF gives -1. The top byte is
// widened to unsigned first, since shifting it as an int could run into the sign bit.
int32_t ReadInt32(const unsigned char* bytes) {
    uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

struct MemoryImage {
    const unsigned char* data;
    uint64_t size;
};

uint64_t ReadMemory(void* context, uint64_t offset, void* out, uint64_t length) {
    const MemoryImage* image = static_cast<const MemoryImage*>(context);
    // Checked before the subtraction below, which would otherwise wrap to a huge count.
    if (offset >= image->size) return 0;
    uint64_t available = image->size - offset;
    uint64_t count = length < available ? length : available;
    std::memcpy(out, image->data + offset, static_cast<size_t>(count));
    return count;
}

uint64_t ReadFileAt(void* context, uint64_t offset, void* out, uint64_t length) {
    PlatformFile* file = static_cast<PlatformFile*>(context);
    // A failed seek counts as 0 bytes, so the caller's length comparison turns it into a failed
    // load.
    if (!FileSeek(file, offset)) return 0;
    return FileRead(file, out, length);
}

}  // namespace

int LoadBankFromSource(BankSet* set, int bank, const BankSource* source) {
    if (!set || bank < 1 || bank > set->slotCount || !source) return 0;
    unsigned char header[kBankHeaderSize];
    if (source->size < kBankHeaderSize || source->read(source->context, 0, header, kBankHeaderSize) != kBankHeaderSize)
        return 0;
    size_t signatureLength = std::strlen(set->signature);
    // The signature is stored in plain text, so it can be tested before unscrambling. The zero
    // after it must match too, or a longer text with the same beginning would pass.
    if (std::memcmp(header, set->signature, signatureLength) != 0 || header[signatureLength] != 0) return 0;
    UnscrambleRun(header + kSignatureField, kHeaderRun, set->signature);
    int32_t presetCount = ReadInt32(header + offsetof(Bank, presetCount));
    int32_t recordSize = ReadInt32(header + offsetof(Bank, recordSize));
    if (recordSize != kPresetRecordSize) return 0;
    // The body must match the count exactly. With 2 presets that is 1168 bytes, a file of 1436: at
    // 1437 the load stops with the old bank kept, at 1435 it stops after the slot was cleared.
    uint64_t body = source->size - kBankHeaderSize;
    // 64-bit sizes: a count of up to 2^31 - 1 records of 584 bytes cannot wrap.
    uint64_t recordBytes = presetCount > 0 ? static_cast<uint64_t>(presetCount) * kPresetRecordSize : 0;
    if (presetCount >= 0 && body > recordBytes) return 0;  // trailing bytes: not a file of ours

    // From here on the slot's old bank is gone.
    ClearBank(set, bank);
    if (presetCount < 0 || body < recordBytes) return 0;
    Bank* slot = &set->slots[bank - 1];
    unsigned char* records = nullptr;
    if (recordBytes) {
        records = static_cast<unsigned char*>(ZeroAlloc(recordBytes * 2));
        if (!records) return 0;
        if (source->read(source->context, kBankHeaderSize, records, recordBytes) != recordBytes) {
            ZeroFree(records);
            return 0;
        }
        UnscrambleRun(records, recordBytes, set->signature);
        // Texts from outside always end inside their fields.
        for (int32_t p = 0; p < presetCount; ++p)
            records[static_cast<uint64_t>(p) * kPresetRecordSize + kPresetNameSize - 1] = 0;
        std::memcpy(records + recordBytes, records, static_cast<size_t>(recordBytes));
    }
    // The header goes in only after the records were read, so a failed read leaves an empty slot
    // rather than a count without records.
    std::memcpy(HeaderBytes(slot), header, kBankHeaderSize);
    slot->name[kBankTextSize - 1] = 0;
    slot->author[kBankTextSize - 1] = 0;
    slot->company[kBankTextSize - 1] = 0;
    slot->records = records;
    return 1;
}

int LoadBankImage(BankSet* set, int bank, const unsigned char* data, uint64_t size) {
    // Null data becomes size 0, which the header length check refuses.
    MemoryImage image = {data, data ? size : 0};
    BankSource source = {&image, image.size, ReadMemory};
    return LoadBankFromSource(set, bank, &source);
}

int LoadBankFile(BankSet* set, const char* path, int bank) {
    if (!set || bank < 1 || bank > set->slotCount) return 0;
    PlatformFile* file = FileOpenForRead(path);
    if (!file) return 0;
    BankSource source = {file, 0, ReadFileAt};
    // The size must be filled in first, because the loader measures the body against it.
    int ok = FileSize(file, &source.size) && LoadBankFromSource(set, bank, &source);
    FileClose(file);
    return ok;
}

int SaveBankFile(BankSet* set, const char* path, int bank, FileFailure* failure) {
    if (failure) *failure = kFileNotWritten;
    if (!set || bank < 1 || bank > set->slotCount) return 0;
    Bank* slot = &set->slots[bank - 1];
    uint64_t dataLength = 0;
    unsigned char* data = WorkingRun(slot, &dataLength);
    ScrambleRun(HeaderBytes(slot) + kSignatureField, kHeaderRun, set->signature);
    ScrambleRun(data, dataLength, set->signature);

    // The header, then the presets: the file's bytes in their order, saved
    // beside the old file and put in its place only once all are on the disk,
    // so a failure at any point leaves the bank saved last time.
    FilePiece pieces[2] = {{HeaderBytes(slot), kBankHeaderSize}, {data, dataLength}};
    int ok = FileSaveWhole(path, pieces, 2, kFileSaveDocument, failure);

    UnscrambleRun(HeaderBytes(slot) + kSignatureField, kHeaderRun, set->signature);
    UnscrambleRun(data, dataLength, set->signature);
    return ok;
}
