// The bank model: slots, default and working copies, texts, and the
// clipboard preset between banks and against foreign or short blocks.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "bank/clipboard_preset.h"
#include "platform/clipboard.h"
#include "tests/bank/bank_test_env.h"

namespace {

// Zeroes the whole record first, unused name bytes included, because the tests compare records
// with memcmp. The name, one left field, one right field and the mark all depend on n: Numbered(3)
// is "preset 3" with a left preDelay of 0.003, a right wetTrim of 3.5 and mark 3, so a mix-up of
// presets shows.
PresetRecord Numbered(int n) {
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    std::snprintf(record.name, sizeof record.name, "preset %d", n);
    record.left.preDelay = 0.001f * n;
    record.right.wetTrim = 0.5f + n;
    record.versionMark = n;
    return record;
}

// Each test starts with ten presets in bank 1, default and working copies equal, and with slots 2
// to 4 empty.
struct BankModelTest : ::testing::Test {
    BankSet* set = nullptr;
    void SetUp() override {
        TestFolder();
        set = NewBankSet(4, NIMBO_BANK_SIGNATURE);
        ASSERT_TRUE(set);
        ASSERT_EQ(InitBank(set, 1, 10, 584, "ten", "author", "company", 0), 1);
        for (int p = 1; p <= 10; ++p) {
            PresetRecord record = Numbered(p);
            PutDefault(set, 1, p, &record);
            PutWorking(set, 1, p, &record);
        }
    }
    void TearDown() override { FreeBankSet(set); }
};

}  // namespace

TEST_F(BankModelTest, SlotsAndRanges) {
    BankSet* fresh = NewBankSet(4, NIMBO_BANK_SIGNATURE);
    // Banks count from 1, so with four slots 0 and 5 are the nearest numbers outside.
    for (int bank = 0; bank <= 5; ++bank) EXPECT_EQ(BankInUse(fresh, bank), 0) << bank;
    FreeBankSet(fresh);
    FreeBankSet(nullptr);

    EXPECT_EQ(BankInUse(set, 1), 1);
    EXPECT_EQ(GetWorking(set, 1, 11), nullptr);
    EXPECT_EQ(GetWorking(set, 1, 0), nullptr);
    EXPECT_EQ(GetWorking(set, 5, 1), nullptr);
    // The cast works because the name stands at the very start of the record.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetWorking(set, 1, 10)), "preset 10");
    EXPECT_EQ(InitBank(set, 0, 1, 584, "x", nullptr, nullptr, 0), 0);
    EXPECT_EQ(InitBank(set, 5, 1, 584, "x", nullptr, nullptr, 0), 0);
    EXPECT_EQ(InitBank(nullptr, 1, 1, 584, "x", nullptr, nullptr, 0), 0);
    PresetRecord record = Numbered(99);
    PutWorking(set, 1, 11, &record);  // out of range: nothing
    PutDefault(set, 0, 1, &record);
    // The writes above aimed at preset 11 and at bank 0; neither may change the size of bank 1.
    EXPECT_EQ(GetPresetCount(set, 1), 10);
    // A bank without a name is not in use, even with presets.
    SetBankName(set, 1, "");
    EXPECT_EQ(BankInUse(set, 1), 0);
    EXPECT_EQ(GetPresetCount(set, 1), 10);
    // Unlike the empty name, clearing drops the presets too, so even preset 1 has no record
    // afterwards.
    ClearBank(set, 1);
    EXPECT_EQ(GetPresetCount(set, 1), 0);
    EXPECT_EQ(GetWorking(set, 1, 1), nullptr);
}

TEST_F(BankModelTest, RestoreGivesBackTheDefaults) {
    PresetRecord edit = Numbered(50);
    PutWorking(set, 1, 3, &edit);
    PutWorking(set, 1, 7, &edit);
    // Preset 7 holds the same edit and is not restored here, which shows that RestorePreset
    // touches a single record.
    RestorePreset(set, 1, 3);
    PresetRecord expected = Numbered(3);
    EXPECT_EQ(std::memcmp(GetWorking(set, 1, 3), &expected, 584), 0);
    EXPECT_EQ(std::memcmp(GetWorking(set, 1, 7), &edit, 584), 0);
    RestoreBank(set, 1);
    for (int p = 1; p <= 10; ++p) {
        expected = Numbered(p);
        EXPECT_EQ(std::memcmp(GetWorking(set, 1, p), &expected, 584), 0) << p;
    }
    RestoreBank(set, 3);  // empty slot: nothing
    RestorePreset(set, 1, 11);
}

TEST_F(BankModelTest, TextsAreCutTo63Characters) {
    std::string seventy(70, 'n');
    SetBankName(set, 1, seventy.c_str());
    SetBankAuthor(set, 1, seventy.c_str());
    SetBankCompany(set, 1, "short");
    EXPECT_EQ(std::string(GetBankName(set, 1)), std::string(63, 'n'));
    EXPECT_EQ(std::string(GetBankAuthor(set, 1)), std::string(63, 'n'));
    EXPECT_STREQ(GetBankCompany(set, 1), "short");
    // Source and destination are the same field, so the setter must cope with the overlap and
    // leave the 63 characters as they are.
    SetBankName(set, 1, GetBankName(set, 1));  // from its own field
    EXPECT_EQ(std::string(GetBankName(set, 1)), std::string(63, 'n'));
    SetProtected(set, 1, 1);
    EXPECT_EQ(GetProtected(set, 1), 1);
    EXPECT_EQ(GetBankName(set, 9), nullptr);
}

TEST_F(BankModelTest, ClipboardBetweenBanks) {
    ASSERT_EQ(InitBank(set, 2, 4, 584, "four", nullptr, nullptr, 0), 1);
    for (int p = 1; p <= 4; ++p) {
        PresetRecord record = Numbered(100 + p);
        PutDefault(set, 2, p, &record);
        PutWorking(set, 2, p, &record);
    }
    PresetRecord edited = Numbered(7);
    edited.left.spare[3] = 1.5f;
    PutWorking(set, 1, 7, &edited);
    ASSERT_EQ(CopyPresetToClipboard(set, 1, 7), 1);
    // Larger than the block needs, so that size tells the real length: 64 bytes of signature, 584
    // of record and one zero byte at index 648, 649 in all.
    std::vector<unsigned char> block(700);
    uint64_t size = 0;
    ASSERT_EQ(ClipboardGetBlock(block.data(), block.size(), &size), 1);
    EXPECT_EQ(size, 64u + 584u + 1u);
    EXPECT_EQ(std::memcmp(block.data(), set->signature, 64), 0);
    EXPECT_EQ(block[648], 0);

    ASSERT_EQ(PastePresetFromClipboard(set, 2, 2), 1);
    EXPECT_EQ(std::memcmp(GetWorking(set, 2, 2), &edited, 584), 0);
    PresetRecord untouchedDefault = Numbered(102);
    // slots counts from 0, so slots[1] is bank 2. Its records begin with the defaults, and 584
    // bytes in lies the default of preset 2, which a paste into the working copy must leave alone.
    EXPECT_EQ(std::memcmp(set->slots[1].records + 584, &untouchedDefault, 584), 0);
    EXPECT_EQ(PastePresetFromClipboard(set, 2, 5), 0);  // no such preset
    EXPECT_EQ(CopyPresetToClipboard(set, 3, 1), 0);     // empty slot
}

// Blocks another program (or another version) might leave on the clipboard.
TEST_F(BankModelTest, ForeignAndShortBlocksAreRefused) {
    PresetRecord record = Numbered(42);
    // Makes a block of the given size with the signature in front and as much of the record as
    // fits. The size must be at least 64, since the signature is copied whole. The test for size >
    // 64 keeps the unsigned subtraction from wrapping: block(64) copies no record bytes, while
    // block(648) holds the full record and lacks just the closing zero byte.
    auto block = [&](size_t size) {
        std::vector<unsigned char> bytes(size, 0);
        std::memcpy(bytes.data(), set->signature, 64);
        std::memcpy(bytes.data() + 64, &record, std::min<size_t>(584, size > 64 ? size - 64 : 0));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int accepted;
    } cases[] = {
        {"exact size", block(649), 1},
        {"larger block", block(4000), 1},
        {"one byte short", block(648), 0},
        {"signature only", block(64), 0},
        {"other signature", [&] { auto b = block(649); b[3] ^= 1; return b; }(), 0},
        {"signature with trailing text", [&] { auto b = block(649); b[kBankSignatureLength] = 'x'; return b; }(), 0},
        {"no terminator in the field", [&] { auto b = block(649); std::memset(b.data(), 'Q', 64); return b; }(), 0},
    };
    // Each block is judged twice, directly by AcceptClipboardBlock and then through the real
    // clipboard by a paste, and both must give the same answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AcceptClipboardBlock(set, c.bytes.data(), c.bytes.size(), 584), c.accepted);
        ASSERT_EQ(ClipboardPutBlock(c.bytes.data(), c.bytes.size()), 1);
        PresetRecord before;
        std::memcpy(&before, GetWorking(set, 1, 1), 584);
        EXPECT_EQ(PastePresetFromClipboard(set, 1, 1), c.accepted);
        // A refused block must leave the working copy exactly as it was, not partly overwritten.
        const PresetRecord& expected = c.accepted ? record : before;
        EXPECT_EQ(std::memcmp(GetWorking(set, 1, 1), &expected, 584), 0);
        // Puts preset 1 back, so that a record accepted in one case can't pass for the result of
        // the next.
        PutWorking(set, 1, 1, &before);
    }
}
