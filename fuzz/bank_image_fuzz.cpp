// Fuzz target of the bank file loader. The first input byte chooses the form
// of the rest: odd, a plain image that the harness scrambles first (so the
// fuzzer reaches the header fields and records directly); even, the bytes of
// a file as they are. The slot loaded into holds a bank before every run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "bank/bank_image.h"
#include "bank/bank_model.h"
#include "bank/bank_scramble.h"
#include "bank/bank_signature.h"

namespace {

BankSet* TheSet() {
    static BankSet* set = NewBankSet(4, NIMBO_BANK_SIGNATURE);
    return set;
}

void FillOldBank(BankSet* set) {
    InitBank(set, 2, 2, 584, "old bank", "author", "company", 1);
    PresetRecord record;
    std::memset(&record, 0x11, sizeof record);
    for (int p = 1; p <= 2; ++p) {
        PutDefault(set, 2, p, &record);
        PutWorking(set, 2, p, &record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    BankSet* set = TheSet();
    FillOldBank(set);
    std::vector<unsigned char> image(data + 1, data + size);
    if (data[0] & 1) {
        if (image.size() > 64) ScrambleRun(&image[64], image.size() < 268 ? image.size() - 64 : 204, set->signature);
        if (image.size() > 268) ScrambleRun(&image[268], image.size() - 268, set->signature);
    }
    int loaded = LoadBankImage(set, 2, image.data(), image.size());
    const Bank& slot = set->slots[1];
    if (loaded) {
        // A loaded bank is exactly as long as its count says, with 584-byte
        // records whose texts end inside their fields.
        if (slot.recordSize != 584 || slot.presetCount < 0 ||
            uint64_t(slot.presetCount) * 584 + 268 != image.size())
            __builtin_trap();
        if (std::strlen(slot.name) > 63 || std::strlen(slot.author) > 63 || std::strlen(slot.company) > 63)
            __builtin_trap();
        for (int p = 1; p <= slot.presetCount; ++p) {
            const unsigned char* working = GetWorking(set, 2, p);
            if (!working || std::strlen(reinterpret_cast<const char*>(working)) > 23) __builtin_trap();
        }
        RestoreBank(set, 2);
    } else if (BankInUse(set, 2) && std::strcmp(GetBankName(set, 2), "old bank") != 0) {
        __builtin_trap();  // refused, yet the old bank was replaced
    }
    ClearBank(set, 2);
    return 0;
}
