// Bank files: the scramble, the file image, save and load, and hostile files.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "bank/bank_file.h"
#include "bank/bank_image.h"
#include "bank/bank_model.h"
#include "bank/bank_scramble.h"
#include "bank/bank_signature.h"
#include "bank/factory_bank.h"
#include "tests/bank/bank_test_env.h"

namespace {

// The tests scramble and unscramble with the signature itself, so they can open a saved file and
// repack it. A file starts with 64 signature bytes in the clear, then two separately scrambled
// runs: 204 header bytes up to offset 268, and the presets after them.
const char* const kKey = NIMBO_BANK_SIGNATURE;
const int L = kBankSignatureLength;

// Each test gets its own set of four slots, numbered from 1, with the 73-preset factory bank in
// slot 1. Slot 2 is the usual load target.
struct BankFileTest : ::testing::Test {
    BankSet* set = nullptr;
    void SetUp() override {
        set = NewBankSet(4, NIMBO_BANK_SIGNATURE);
        ASSERT_TRUE(set);
        ASSERT_EQ(BuildFactoryBank(set, 1), 1);
    }
    void TearDown() override { FreeBankSet(set); }

    // A small bank of three presets in slot 2, to serve as the "old" bank.
    void FillOldBank() {
        // The hostile-image loop calls this while slot 2 may still hold a bank, so InitBank has to
        // succeed on a used slot as well as on an emptied one.
        ASSERT_EQ(InitBank(set, 2, 3, 584, "old", "me", "us", 0), 1);
        for (int p = 1; p <= 3; ++p) {
            // Default and working copy get the same factory record (presets 11 to 13), so both
            // copies have known content for SlotImage to compare.
            PutDefault(set, 2, p, GetWorking(set, 1, p + 10));
            PutWorking(set, 2, p, GetWorking(set, 1, p + 10));
        }
    }
    // Snapshot of a slot for before-and-after comparison: the header bytes, then both record
    // copies of each preset. The old bank gives 268 + 3 * 584 * 2 = 3772 bytes. Slot fields beyond
    // the header, such as the records pointer, are left out.
    std::vector<unsigned char> SlotImage(int bank) {
        const Bank& slot = set->slots[bank - 1];
        std::vector<unsigned char> image(reinterpret_cast<const unsigned char*>(&slot),
                                         reinterpret_cast<const unsigned char*>(&slot) + kBankHeaderSize);
        uint64_t bytes = uint64_t(slot.presetCount) * 584 * 2;
        if (slot.records) image.insert(image.end(), slot.records, slot.records + bytes);
        return image;
    }
};

// Header integers sit at 256 (protect flag), 260 (preset count) and 264 (record size). The offset
// counts from the start of the file, so the header run must be unscrambled first.
void SetInt32(std::vector<unsigned char>& image, size_t offset, int32_t value) {
    std::memcpy(&image[offset], &value, 4);
}

}  // namespace

TEST(BankScramble, PositionValuesAndKeyOrder) {
    // A run of zeros shows key character and position of every byte.
    unsigned char run[204] = {};
    // Each byte is XORed with a key character and then its position, counted from 1, is added. A
    // zero byte therefore becomes key character plus position. The key is laid against the end of
    // the run: the last byte meets the last key character.
    ScrambleRun(run, sizeof run, kKey);
    EXPECT_EQ(run[203], static_cast<unsigned char>(kKey[L - 1] + 204));  // file byte 267
    EXPECT_EQ(run[202], static_cast<unsigned char>(kKey[L - 2] + 203));  // file byte 266
    EXPECT_EQ(run[0], static_cast<unsigned char>(kKey[L - 1 - (203 % L)] + 1));  // file byte 64
    EXPECT_EQ(run[203 - L], static_cast<unsigned char>(kKey[L - 1] + 204 - L));  // the key wraps around

    // Positions go on past 256 (reduced modulo 256) and every run comes back.
    for (uint64_t length : {1u, 25u, 255u, 256u, 257u, 600u, 5000u}) {
        // Lengths 255, 256 and 257 straddle the point where the added position wraps: position 256
        // adds 0 and position 257 adds 1.
        std::vector<unsigned char> plain(length), data;
        for (uint64_t i = 0; i < length; ++i) plain[i] = static_cast<unsigned char>(i * 37 + 11);
        data = plain;
        ScrambleRun(data.data(), length, kKey);
        if (length > 300) {
            uint64_t i = 299;  // position 300 adds 300 mod 256 = 44
            // The key index comes from the distance to the end of the run, so it depends on the
            // run's length. A run must be unscrambled whole; a part of it would meet the wrong key
            // characters.
            unsigned char k = kKey[L - 1 - ((length - 1 - i) % L)];
            EXPECT_EQ(data[i], static_cast<unsigned char>((plain[i] ^ k) + 44));
        }
        UnscrambleRun(data.data(), length, kKey);
        EXPECT_EQ(data, plain) << length;
    }
}

TEST_F(BankFileTest, SavedFileImage) {
    std::string path = TestPath("factory.bnk");
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 1), 1);
    std::vector<unsigned char> file = ReadBytes(path);
    // 268 header bytes plus 73 * 584 = 42632 preset bytes: the file holds one record per preset,
    // while the slot in memory holds two.
    ASSERT_EQ(file.size(), 42900u);
    EXPECT_EQ(std::memcmp(file.data(), NIMBO_BANK_SIGNATURE, L), 0);
    for (int i = L; i < 64; ++i) EXPECT_EQ(file[i], 0);
    // Built from the whole byte range, so zero bytes do not end the text and the searches cover
    // the entire file.
    std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find("R1 "), std::string::npos);
    EXPECT_EQ(text.find("Derozavuz"), std::string::npos);
    // The slot in memory is as before the save (unscrambled again).
    BankSet* fresh = NewBankSet(4, NIMBO_BANK_SIGNATURE);
    BuildFactoryBank(fresh, 1);
    // Saving must leave the slot readable, so it is compared with a freshly built factory bank,
    // header and both record copies.
    EXPECT_EQ(std::memcmp(&set->slots[0], &fresh->slots[0], kBankHeaderSize), 0);
    EXPECT_EQ(std::memcmp(set->slots[0].records, fresh->slots[0].records, 73 * 584 * 2), 0);
    FreeBankSet(fresh);
    // Header fields decode to the bank's.
    std::vector<unsigned char> header(file.begin(), file.begin() + kBankHeaderSize);
    UnscrambleRun(header.data() + 64, 204, kKey);
    int32_t fields[3];
    std::memcpy(fields, &header[256], sizeof fields);
    EXPECT_EQ(fields[0], 1);  // SaveBankFile writes the flag as it is; SaveBank clears it
    EXPECT_EQ(fields[1], 73);
    EXPECT_EQ(fields[2], 584);
    EXPECT_STREQ(reinterpret_cast<char*>(&header[64]), "Derozavuz Ivovar 1");
}

TEST_F(BankFileTest, SaveThenLoadIntoAnotherSlot) {
    // Edit a working copy, mark it and save: the file carries the working copies.
    unsigned char* working = GetWorking(set, 1, 5);
    PresetRecord edited;
    std::memcpy(&edited, working, 584);
    edited.versionMark = 5;
    edited.left.wetTrim = 0.03125f;
    PutWorking(set, 1, 5, &edited);
    std::string path = TestPath("edited.bnk");
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 1), 1);
    // The target already holds three presets, so the load has to replace a bank of another size,
    // not just fill an empty slot.
    FillOldBank();
    ASSERT_EQ(LoadBankFile(set, path.c_str(), 2), 1);
    EXPECT_EQ(GetPresetCount(set, 2), 73);
    EXPECT_STREQ(GetBankName(set, 2), "Derozavuz Ivovar 1");
    EXPECT_STREQ(GetBankCompany(set, 2), "Harmonic Lathes & Echo Foundry");
    for (int p = 1; p <= 73; ++p) {
        EXPECT_EQ(std::memcmp(GetWorking(set, 2, p), GetWorking(set, 1, p), 584), 0) << p;
        // The file brings one record per preset but the slot keeps two, so the record stored at
        // this place must equal the working copy after a load.
        EXPECT_EQ(std::memcmp(set->slots[1].records + (p - 1) * 584, GetWorking(set, 2, p), 584), 0) << p;
    }
    EXPECT_EQ(reinterpret_cast<const PresetRecord*>(GetWorking(set, 2, 5))->versionMark, 5);
}

TEST_F(BankFileTest, EmptyBankAndMissingOrUnwritableFiles) {
    ASSERT_EQ(InitBank(set, 3, 0, 584, "nothing", nullptr, nullptr, 0), 1);
    std::string path = TestPath("empty.bnk");
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 3), 1);
    // A count of 0 makes a header-only file valid. The same length with a count of 73 is refused
    // in HostileImages.
    EXPECT_EQ(ReadBytes(path).size(), 268u);
    FillOldBank();
    EXPECT_EQ(LoadBankFile(set, path.c_str(), 2), 1);
    // An empty bank still occupies its slot: in use, no presets, and a null record for preset 1.
    EXPECT_EQ(BankInUse(set, 2), 1);
    EXPECT_EQ(GetPresetCount(set, 2), 0);
    EXPECT_EQ(GetWorking(set, 2, 1), nullptr);

    EXPECT_EQ(LoadBankFile(set, TestPath("missing.bnk").c_str(), 1), 0);
    EXPECT_EQ(BankInUse(set, 1), 1);
    EXPECT_EQ(LoadBankFile(set, TestFolder().c_str(), 1), 0);  // a folder
    EXPECT_EQ(SaveBankFile(set, TestPath("no/such/folder.bnk").c_str(), 1), 0);
    // Bank numbers run from 1 to 4 here, so 0 and 5 test both sides of the range.
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 0), 0);
    EXPECT_EQ(SaveBankFile(set, path.c_str(), 5), 0);
    EXPECT_EQ(LoadBankFile(set, path.c_str(), 5), 0);
    EXPECT_STREQ(GetBankName(set, 1), "Derozavuz Ivovar 1");
}

// Crafted images against a slot that holds a bank: each is refused without a
// crash, and the slot either keeps its bank or is left empty.
TEST_F(BankFileTest, HostileImages) {
    std::string path = TestPath("good.bnk");
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 1), 1);
    const std::vector<unsigned char> good = ReadBytes(path);
    ASSERT_EQ(good.size(), 42900u);
    // The header fields of a scrambled file are reached by scrambling a new header.
    auto withHeader = [&](std::function<void(std::vector<unsigned char>&)> change) {
        std::vector<unsigned char> image = good;
        UnscrambleRun(&image[64], 204, kKey);
        change(image);
        ScrambleRun(&image[64], 204, kKey);
        return image;
    };
    // A wrong signature, a wrong record size or surplus bytes leave the old bank in place. A
    // negative count, or one asking for more presets than the image holds, costs the slot its
    // bank. A count of 72 needs 42316 bytes, so the file is 584 too long and the bank is kept; 74
    // needs 43484, so it is too short and the slot is emptied.
    enum Outcome { kKept, kEmptied };
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
        Outcome outcome;
    } cases[] = {
        {"empty file", {}, kKept},
        {"shorter than the header", std::vector<unsigned char>(good.begin(), good.begin() + 267), kKept},
        {"signature differs in one character", [&] { auto i = good; i[7] ^= 0x20; return i; }(), kKept},
        {"signature not terminated", [&] { auto i = good; i[L] = 'x'; return i; }(), kKept},
        {"record size 583", withHeader([](auto& i) { SetInt32(i, 264, 583); }), kKept},
        {"record size 0", withHeader([](auto& i) { SetInt32(i, 264, 0); }), kKept},
        {"record size negative", withHeader([](auto& i) { SetInt32(i, 264, -584); }), kKept},
        {"longer than the count says", withHeader([](auto& i) { SetInt32(i, 260, 72); }), kKept},
        {"trailing bytes", [&] { auto i = good; i.push_back(0); return i; }(), kKept},
        {"negative count", withHeader([](auto& i) { SetInt32(i, 260, -1); }), kEmptied},
        {"most negative count", withHeader([](auto& i) { SetInt32(i, 260, INT32_MIN); }), kEmptied},
        {"count one too many", withHeader([](auto& i) { SetInt32(i, 260, 74); }), kEmptied},
        {"huge count", withHeader([](auto& i) { SetInt32(i, 260, INT32_MAX); }), kEmptied},
        {"count that wraps 32 bits", withHeader([](auto& i) { SetInt32(i, 260, 7354397); }), kEmptied},
        {"truncated inside the presets", std::vector<unsigned char>(good.begin(), good.end() - 100), kEmptied},
        {"header only", std::vector<unsigned char>(good.begin(), good.begin() + 268), kEmptied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled each round because the case before may have emptied the slot, which would make
        // "kept" meaningless.
        FillOldBank();
        std::vector<unsigned char> before = SlotImage(2);
        // For the empty case the size is 0 and the data pointer may be null, so the size must be
        // checked before anything is read.
        EXPECT_EQ(LoadBankImage(set, 2, c.image.data(), c.image.size()), 0);
        if (c.outcome == kKept) {
            EXPECT_EQ(SlotImage(2), before);
        } else {
            EXPECT_EQ(BankInUse(set, 2), 0);
            // Emptied means the whole header is zero and no record bytes are left, not merely that
            // the slot reports unused.
            EXPECT_EQ(SlotImage(2), std::vector<unsigned char>(kBankHeaderSize, 0));
        }
        // The file path behaves as the buffer path.
        std::string hostile = TestPath("hostile.bnk");
        WriteBytes(hostile, c.image);
        FillOldBank();
        EXPECT_EQ(LoadBankFile(set, hostile.c_str(), 2), 0);
        EXPECT_EQ(BankInUse(set, 2), c.outcome == kKept ? 1 : 0);
    }
    // After the refusals the slot must still accept a good image.
    EXPECT_EQ(LoadBankImage(set, 2, good.data(), good.size()), 1);
}

TEST_F(BankFileTest, TextsFromAFileAlwaysEndInsideTheirFields) {
    std::string path = TestPath("long.bnk");
    ASSERT_EQ(SaveBankFile(set, path.c_str(), 1), 1);
    std::vector<unsigned char> image = ReadBytes(path);
    UnscrambleRun(&image[64], 204, kKey);
    std::memset(&image[64], 'A', 192);  // name, author and company without terminators
    ScrambleRun(&image[64], 204, kKey);
    // The presets are a run of their own, so they are copied out, opened and scrambled over their
    // full length before going back behind the header.
    std::vector<unsigned char> data(image.begin() + 268, image.end());
    UnscrambleRun(data.data(), data.size(), kKey);
    std::memset(&data[0], 'B', 24);  // preset 1's name without terminator
    ScrambleRun(data.data(), data.size(), kKey);
    std::copy(data.begin(), data.end(), image.begin() + 268);
    ASSERT_EQ(LoadBankImage(set, 2, image.data(), image.size()), 1);
    // Each text field is 64 bytes, so the load must end the text in the last one: 63 characters
    // remain and the name does not run on into the author. The preset's 24-byte name likewise
    // keeps 23.
    EXPECT_EQ(std::string(GetBankName(set, 2)), std::string(63, 'A'));
    EXPECT_EQ(std::string(GetBankAuthor(set, 2)), std::string(63, 'A'));
    EXPECT_EQ(std::string(GetBankCompany(set, 2)), std::string(63, 'A'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetWorking(set, 2, 1))), std::string(23, 'B'));
}
