#include "tools/render/preset_choice.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "bank/bank_file.h"
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "bank/factory_bank.h"

namespace {

int ReadChunkFile(const std::string& path, PresetRecord* record, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = path + ": cannot open the chunk file (" + std::strerror(errno) + ")";
        return kExitFailed;
    }
    unsigned char bytes[kPresetRecordSize + 1];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != kPresetRecordSize) {
        *error = path + ": a chunk file holds exactly 584 bytes (this one " +
                 (got > kPresetRecordSize ? std::string("more") : std::to_string(got)) + ")";
        return kExitFailed;
    }
    std::memcpy(record, bytes, kPresetRecordSize);
    return kExitOk;
}

// The bank file in slot 1 of a set of its own, through the plug-in's loader.
BankSet* LoadUserBank(const std::string& path, std::string* error) {
    // The loader says only yes or no; a file that cannot be opened at all
    // is said with the system's reason.
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        *error = path + ": cannot open the bank file (" + std::strerror(errno) + ")";
        return nullptr;
    }
    std::fclose(probe);
    BankSet* set = NewBankSet(1, NIMBO_BANK_SIGNATURE);
    if (!set) {
        *error = "out of memory";
        return nullptr;
    }
    if (!LoadBankFile(set, path.c_str(), 1)) {
        FreeBankSet(set);
        *error = path + ": not a bank file the plug-in can load (missing, not a Nimbo-V1 bank, or damaged)";
        return nullptr;
    }
    return set;
}

}  // namespace

std::string PrintableText(const char* text, int size) {
    std::string printable;
    // Bytes from 0x80 up become '?' whether char is signed or not: they are either negative, below
    // 0x20, or above 0x7f.
    for (int i = 0; i < size - 1 && text[i] != '\0'; ++i)
        printable += text[i] >= 0x20 && text[i] < 0x7f ? text[i] : '?';
    return printable;
}

// With a chunk file the bank file and the preset number play no part.
int ChooseRecord(const RenderOptions& options, PresetRecord* record, std::string* error) {
    if (!options.chunkFile.empty()) return ReadChunkFile(options.chunkFile, record, error);
    if (options.bankFile.empty()) {
        BuildFactoryRecord(FactoryEntry(options.preset), record);
        return kExitOk;
    }
    BankSet* set = LoadUserBank(options.bankFile, error);
    if (!set) return kExitFailed;
    int count = GetPresetCount(set, 1);
    int result = kExitOk;
    if (count < 1) {
        *error = options.bankFile + ": the bank holds no presets";
        result = kExitFailed;
    } else if (options.preset > count) {
        *error = "--preset: " + std::to_string(options.preset) + " is not in " + options.bankFile + " (1 to " +
                 std::to_string(count) + ")";
        // A number past the end is a mistake in the command line, unlike the empty bank above,
        // which is a failure of the file.
        result = kExitUsage;
    } else {
        // The record is copied while the set still exists; all three branches then meet at the one
        // release below.
        std::memcpy(record, GetWorking(set, 1, options.preset), kPresetRecordSize);
    }
    FreeBankSet(set);
    return result;
}

int ListPresets(const RenderOptions& options, std::string* error) {
    if (options.bankFile.empty()) {
        std::printf("factory bank, %d presets\n", kFactoryPresetCount);
        for (int n = 1; n <= kFactoryPresetCount; ++n) {
            PresetRecord record;
            BuildFactoryRecord(FactoryEntry(n), &record);
            std::printf("%3d  %s\n", n, record.name);
        }
        return kExitOk;
    }
    BankSet* set = LoadUserBank(options.bankFile, error);
    if (!set) return kExitFailed;
    int count = GetPresetCount(set, 1);
    std::printf("%s: bank \"%s\", %d presets\n", options.bankFile.c_str(),
                PrintableText(GetBankName(set, 1), kBankTextSize).c_str(), count);
    for (int n = 1; n <= count; ++n) {
        char name[kPresetNameSize];
        // Takes the first bytes of the record as its name, so the name has to remain the record's
        // first field.
        std::memcpy(name, GetWorking(set, 1, n), sizeof name);
        std::printf("%3d  %s\n", n, PrintableText(name, kPresetNameSize).c_str());
    }
    FreeBankSet(set);
    return kExitOk;
}
