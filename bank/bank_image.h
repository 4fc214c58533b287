// Reading a bank image (the bytes of a bank file) into a slot, from any byte
// source: the file loader is a thin wrapper over this, and the fuzz target
// feeds it memory. The image is outside input: every size is checked, in 64
// bits, against the source's real size before anything is allocated.
#pragma once
#include <cstdint>

struct BankSet;

struct BankSource {
    void* context;
    uint64_t size;  // the source's real size in bytes
    // Copies up to length bytes from offset; returns how many were copied.
    uint64_t (*read)(void* context, uint64_t offset, void* out, uint64_t length);
};

// 1 when the image was read into the slot. Refused with the slot unchanged:
// an image shorter than the header, a signature that differs, a record size
// other than 584, an image longer than its preset count says. Refused with
// the slot left empty: a negative preset count, an image that ends inside the
// presets, records that cannot be allocated.
int LoadBankFromSource(BankSet* set, int bank, const BankSource* source);

// The same over a buffer in memory.
int LoadBankImage(BankSet* set, int bank, const unsigned char* data, uint64_t size);
