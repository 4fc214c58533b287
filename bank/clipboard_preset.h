// The clipboard form of one preset: the set's 64-byte signature field, the
// record, and a zero byte. Shared by the copy and paste operations and by the
// fuzz target of the paste check.
#pragma once
#include <cstdint>

struct BankSet;

enum { kClipboardSignatureSize = 64 };

// Size of the block that carries one record of recordSize bytes.
inline uint64_t ClipboardBlockSize(int recordSize) {
    return kClipboardSignatureSize + static_cast<uint64_t>(recordSize) + 1;
}

// 1 when a block of blockSize bytes (of which the first 64 are at block) may be
// pasted into a bank of the set whose records are recordSize bytes long: at
// least recordSize + 65 bytes, and a signature field whose text equals the
// set's signature.
int AcceptClipboardBlock(const BankSet* set, const unsigned char* block, uint64_t blockSize, int recordSize);

// Overwrites the working copy of (bank, preset) with the record of a block of
// blockSize bytes, of which the first available bytes are at block, when the
// block is accepted; the name always ends inside its field. 1 or 0 (nothing
// changed).
int PasteClipboardBlock(BankSet* set, int bank, int preset, const unsigned char* block, uint64_t available,
                        uint64_t blockSize);
