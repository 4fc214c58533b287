// The Engine's life with its banks, and the preset operations.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "bank/bank_file.h"
#include "instance/bank_dialogs.h"
#include "bank/bank_model.h"
#include "instance/engine.h"
#include "instance/engine_memory.h"
#include "instance/keep_mask.h"
#include "instance/preset_ops.h"
#include "platform/kvstore.h"
#include "tests/bank/bank_test_env.h"

namespace {

// Runs an Engine through its banks and preset operations, each test on a new Engine with the
// remembered files cleared first. An edit goes into the Engine's current record; selecting another
// preset or saving the bank carries it into the working copy, while resets and loads replace what
// is there. The helpers take copies of both sides, so a test can hold a state from before a call
// against the state after it. Order matters throughout, because leaving a preset writes its record
// back.
struct EngineTest : ::testing::Test {
    Engine* engine = nullptr;
    void SetUp() override {
        ForgetRememberedFiles();
        engine = CreateEngine();
        ASSERT_TRUE(engine);
    }
    // Destroying an Engine writes its dialog paths to the store, so the store is cleared
    // afterwards; the other order would leave those paths behind.
    void TearDown() override {
        DestroyEngine(&engine);
        ForgetRememberedFiles();
    }
    // Unlike a new test, this clears nothing in between: the second Engine starts from what the
    // first one left in the store. Pointers taken from the old Engine are dead afterwards.
    void Restart() {
        DestroyEngine(&engine);
        engine = CreateEngine();
        ASSERT_TRUE(engine);
    }
    // Returns a copy, so later selections and resets do not change what a test has put aside.
    // There is no check here that the preset exists; callers pass only banks and presets in use.
    PresetRecord Working(int bank, int preset) {
        PresetRecord record;
        std::memcpy(&record, GetWorking(engine->banks, bank, preset), sizeof record);
        return record;
    }
    PresetRecord Current() {
        PresetRecord record;
        CopyOutRecord(engine, &record);
        return record;
    }
    // CopyInRecord takes a whole record, so the current one is read, changed in one field and put
    // back. The bank's working copy gets the value only when the preset is left or the bank saved.
    void Edit(float wetTrim) {
        PresetRecord record = Current();
        record.left.wetTrim = wetTrim;
        CopyInRecord(engine, &record);
    }
    std::string Stored(const char* value) {
        char text[kBankPathSize];
        KvReadString(NIMBO_ENGINE_KEY, value, text, sizeof text);
        return text;
    }
};

bool Same(const PresetRecord& a, const PresetRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(EngineTest, FreshStart) {
    EXPECT_STREQ(GetBankName(engine->banks, 1), "Derozavuz Ivovar 1");
    for (int bank = 2; bank <= 4; ++bank) EXPECT_EQ(BankInUse(engine->banks, bank), 0);
    EXPECT_EQ(CurrentBank(engine), 1);
    EXPECT_EQ(CurrentPreset(engine), 1);
    EXPECT_EQ(CurrentPresetCount(engine), 73);
    EXPECT_STREQ(engine->currentRecord.name, "R1 PLATE 1");
    EXPECT_TRUE(Same(engine->compareCopy, engine->currentRecord));
    EXPECT_TRUE(Same(engine->currentRecord, Working(1, 1)));
    // The test has set no sample rate, so this is the starting state: half of 44100 Hz is 22050.
    EXPECT_EQ(engine->halfRate, 22050.0f);
    for (int flag = 0; flag < kKeepFlags; ++flag) EXPECT_EQ(KeepMask(engine)[flag], 0);
    EXPECT_STREQ(PresetName(engine, 1, 73), "R1 Cavern 1");
    // Bank 1 ends at preset 73 and bank 2 is empty; both kinds of missing preset give a null name.
    EXPECT_EQ(PresetName(engine, 1, 74), nullptr);
    EXPECT_EQ(PresetName(engine, 2, 1), nullptr);
    EXPECT_STREQ(CurrentBankName(engine), "Derozavuz Ivovar 1");
}

TEST_F(EngineTest, SelectingWritesEditsBackAndTakesTheNewPreset) {
    Edit(0.0421f);
    SelectPreset(engine, 1, 2);
    EXPECT_EQ(CurrentPreset(engine), 2);
    EXPECT_EQ(engine->coefficientsValid, 0);
    EXPECT_TRUE(Same(Current(), Working(1, 2)));
    EXPECT_TRUE(Same(engine->compareCopy, Working(1, 2)));
    // The edit was made in the current record only; leaving preset 1 is what brought it here, and
    // selecting preset 1 again brings it back.
    EXPECT_EQ(Working(1, 1).left.wetTrim, 0.0421f);
    SelectPreset(engine, 1, 1);
    EXPECT_EQ(Current().left.wetTrim, 0.0421f);
    // Nothing for the current preset, a missing preset or an empty bank.
    engine->coefficientsValid = 1;
    // The flag set to 1 by hand serves as a marker: a selection that went through would clear it,
    // as the first one above did, so a 1 after all four calls shows that none took effect.
    SelectPreset(engine, 1, 1);
    SelectPreset(engine, 1, 74);
    SelectPreset(engine, 2, 1);
    SelectPreset(engine, 0, 1);
    EXPECT_EQ(engine->coefficientsValid, 1);
    EXPECT_EQ(CurrentPreset(engine), 1);
}

// Every keep flag of the panels keeps exactly its own field.
TEST_F(EngineTest, KeepMaskKeepsEachFlaggedField) {
    for (int i = 0; i < kKeepFieldCount; ++i) {
        const KeepField& field = kKeepFields[i];
        SCOPED_TRACE(field.flag);
        SelectPreset(engine, 1, 1);
        PresetRecord edited = Current();
        ChannelParams* channel = ChannelOfRecord(&edited, field.channel);
        SetChannelParam(channel, field.param, 0.123f);
        edited.left.wetTrim = 0.0777f;  // never kept
        CopyInRecord(engine, &edited);
        // The flag is up for this one selection only. Left set, it would also carry its field
        // through the selections of the following rounds.
        KeepMask(engine)[field.flag] = 1;
        // Taken before the selection, because the selection puts the kept value into this very
        // working copy.
        PresetRecord target = Working(1, 60);
        SelectPreset(engine, 1, 60);
        KeepMask(engine)[field.flag] = 0;
        PresetRecord now = Current();
        SetChannelParam(ChannelOfRecord(&target, field.channel), field.param, 0.123f);
        EXPECT_TRUE(Same(now, target));
        EXPECT_TRUE(Same(Working(1, 60), target));  // the kept value stays in the working copy
        EXPECT_TRUE(Same(engine->compareCopy, target));
        RestorePreset(engine->banks, 1, 60);
    }
    // Only the value 1 keeps.
    SelectPreset(engine, 1, 1);
    Edit(0.5f);
    SetDryLevel(engine, 1, 0.25f);
    KeepMask(engine)[96] = 2;
    SelectPreset(engine, 1, 2);
    EXPECT_EQ(GetDryLevel(engine, 1), Working(1, 2).left.dryLevel);
    // The comparison above cannot catch a wrongly kept value by itself: a kept value also lands in
    // preset 2's working copy, so both sides would read 0.25. This line rules that out.
    EXPECT_NE(GetDryLevel(engine, 1), 0.25f);
}

// The flag-to-field assignment the panels' keep menus rely on, written out
// on its own: each of the 100 flags keeps exactly its field, or nothing.
TEST_F(EngineTest, KeepFlagAssignment) {
    struct Kept {
        int channel, param;  // channel -1: the flag keeps nothing
    };
    // Flags 0 to 5 alternate between the channels: flag 5 gives channel 1 (5 % 2) and parameter 2
    // (5 / 2). The groups run through three neighbouring parameters of one channel: flag 67 is the
    // second of the group at 66, so channel 0, parameter 33 + 67 - 66 = 34. From 96 on the
    // channels alternate again: flag 99 gives channel 1, parameter 48 + 3 / 2 = 49. Flags in the
    // gaps, such as 9 to 15, keep nothing.
    auto expected = [](int flag) -> Kept {
        if (flag <= 5) return {flag % 2, flag / 2};  // preDelay, colorDelay, colorCoef
        const struct { int first, channel, param; } groups[] = {
            {6, 0, 3}, {16, 1, 3}, {26, 0, 13}, {36, 1, 13}, {46, 0, 23}, {56, 1, 23}, {66, 0, 33}, {69, 1, 33},
        };
        for (const auto& g : groups)
            if (flag >= g.first && flag < g.first + 3) return {g.channel, g.param + flag - g.first};
        if (flag >= 96) return {flag % 2, 48 + (flag - 96) / 2};  // dryLevel, wetLevel
        return {-1, 0};
    };
    // Read once for all rounds, which holds only because each round restores preset 2 before
    // selecting it.
    const PresetRecord target = Working(1, 2);
    for (int flag = 0; flag < kKeepFlags; ++flag) {
        SCOPED_TRACE(flag);
        // Has to come before the restore: leaving preset 2 writes the last round's record, kept
        // value included, into its working copy.
        SelectPreset(engine, 1, 1);
        RestorePreset(engine->banks, 1, 2);  // undo the write-back of the last round
        PresetRecord edited = Current();
        for (int index = 0; index < kChannelParamCount; ++index) {
            // Each field gets a value of its own, so a flag that keeps the wrong field or channel
            // shows up: parameter 13 is 1013 on the left and 2013 on the right.
            SetChannelParam(&edited.left, index, 1000.0f + index);
            SetChannelParam(&edited.right, index, 2000.0f + index);
        }
        CopyInRecord(engine, &edited);
        KeepMask(engine)[flag] = 1;
        SelectPreset(engine, 1, 2);
        KeepMask(engine)[flag] = 0;
        Kept kept = expected(flag);
        PresetRecord want = target;
        // For a flag that keeps nothing, the expected record stays the plain preset 2.
        if (kept.channel >= 0) {
            ChannelParams* to = kept.channel ? &want.right : &want.left;
            const ChannelParams* from = kept.channel ? &edited.right : &edited.left;
            SetChannelParam(to, kept.param, GetChannelParam(from, kept.param));
        }
        EXPECT_TRUE(Same(Current(), want));
    }
}

TEST_F(EngineTest, CompareResetAndNewBank) {
    SelectPreset(engine, 1, 4);
    PresetRecord selected = Current();
    Edit(0.044f);
    PresetRecord edited = Current();
    // The swap exchanges the current record with the compare copy, so a second swap brings the
    // edit back unharmed.
    SwapCompare(engine);
    EXPECT_TRUE(Same(Current(), selected));
    SwapCompare(engine);
    EXPECT_TRUE(Same(Current(), edited));

    ResetPreset(engine, 1, 4);
    EXPECT_TRUE(Same(Current(), selected));  // working copy was still the default
    Edit(0.044f);
    SelectPreset(engine, 1, 5);  // writes the edit into preset 4's working copy
    SelectPreset(engine, 1, 4);
    EXPECT_TRUE(Same(Current(), edited));
    ResetPreset(engine, 1, 4);
    EXPECT_TRUE(Same(Current(), selected));
    EXPECT_TRUE(Same(engine->compareCopy, edited));  // compare keeps the record as selected

    // Leaving preset 4 stores this edit in its working copy, so the bank reset is also tested on a
    // preset that is not the current one.
    Edit(0.051f);
    SelectPreset(engine, 1, 9);
    ResetBank(engine, 1);
    EXPECT_TRUE(Same(Working(1, 4), selected));
    EXPECT_TRUE(Same(Current(), Working(1, 9)));

    // A new bank in another slot, then in the current one.
    Edit(0.033f);
    // Includes the edit just made: a new bank is filled with the current record as it stands, not
    // with the working copy of preset 9.
    PresetRecord source = Current();
    ASSERT_EQ(NewBank(engine, 2, 3), 1);
    EXPECT_STREQ(GetBankName(engine->banks, 2), "new Series");
    EXPECT_STREQ(GetBankAuthor(engine->banks, 2), "---");
    EXPECT_EQ(GetProtected(engine->banks, 2), 0);
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(Same(Working(2, p), source));
    EXPECT_EQ(CurrentPreset(engine), 9);
    // Replacing the current bank moves the selection to preset 1; the old preset 9 would not exist
    // among 8.
    ASSERT_EQ(NewBank(engine, 1, 8), 1);
    EXPECT_EQ(CurrentPresetCount(engine), 8);
    EXPECT_EQ(CurrentPreset(engine), 1);
    for (int p = 1; p <= 8; ++p) EXPECT_TRUE(Same(Working(1, p), source));
    EXPECT_TRUE(Same(Current(), source));
    EXPECT_EQ(NewBank(engine, 5, 8), 0);
}

TEST_F(EngineTest, CopyAndPaste) {
    ASSERT_EQ(NewBank(engine, 2, 5), 1);
    SelectPreset(engine, 1, 20);
    Edit(0.0321f);
    ASSERT_EQ(CopyPreset(engine, 1, 20), 1);  // the edit goes along
    PresetRecord copied = Current();

    SelectPreset(engine, 2, 3);
    PresetRecord current = Current();
    ASSERT_EQ(PastePreset(engine, 2, 5), 1);  // not current: the current record stays
    EXPECT_TRUE(Same(Working(2, 5), copied));
    EXPECT_TRUE(Same(Current(), current));
    // Set by hand so that the 0 checked below can only come from the paste.
    engine->coefficientsValid = 1;
    ASSERT_EQ(PastePreset(engine, 2, 3), 1);  // current: the record follows
    EXPECT_TRUE(Same(Current(), copied));
    EXPECT_EQ(engine->coefficientsValid, 0);
    EXPECT_EQ(PastePreset(engine, 2, 6), 0);
    EXPECT_EQ(PastePreset(engine, 3, 1), 0);

    // Between two instances.
    Engine* other = CreateEngine();
    ASSERT_TRUE(other);
    // This Engine has copied nothing itself, so the copied preset is shared between Engines. Its
    // preset 1 is current from the start, hence its current record follows the paste.
    ASSERT_EQ(PastePreset(other, 1, 1), 1);
    EXPECT_TRUE(Same(other->currentRecord, copied));
    DestroyEngine(&other);
}

TEST_F(EngineTest, PresetNamesAndMarks) {
    SetPresetName(engine, 1, 1, "a name of thirty characters!!");
    // 23 of the 29 characters remain, in the current record as well as in the working copy,
    // because preset 1 is the current one. Naming preset 2 below leaves the current record alone.
    EXPECT_STREQ(PresetName(engine, 1, 1), "a name of thirty charac");
    EXPECT_STREQ(Working(1, 1).name, "a name of thirty charac");
    char name[kPresetNameSize];
    CurrentRecordName(engine, name);
    EXPECT_STREQ(name, "a name of thirty charac");
    SetPresetName(engine, 1, 2, "two");
    EXPECT_STREQ(PresetName(engine, 1, 2), "two");
    EXPECT_STREQ(Current().name, "a name of thirty charac");
    PresetRecord marked = Current();
    marked.versionMark = 5;
    CopyInRecord(engine, &marked);
    // The mark was put into the current record only, and is reported for preset 1 because that is
    // the current preset. An empty bank gives 0, the same as an unmarked preset.
    EXPECT_EQ(PresetMark(engine, 1, 1), 5);
    EXPECT_EQ(CurrentVersionMark(engine), 5);
    EXPECT_EQ(PresetMark(engine, 1, 2), 0);
    EXPECT_EQ(PresetMark(engine, 3, 2), 0);
}

// Save, load and the memory of the files used, through a restart.
TEST_F(EngineTest, SavedAndLoadedFilesComeBackAtTheNextStart) {
    std::string path = TestPath("engine.bnk");
    SelectPreset(engine, 1, 3);
    Edit(0.0271f);  // written back by the save
    ASSERT_EQ(SaveBankToPath(nullptr, engine, 1, path.c_str()), 1);
    EXPECT_EQ(GetProtected(engine->banks, 1), 1);  // protected in memory still
    // The stored names count from 0 while banks count from 1: bank 1 is B0, bank 3 is B2.
    EXPECT_EQ(Stored("B0"), path);
    ASSERT_EQ(LoadBankFromPath(nullptr, engine, 3, path.c_str()), 1);
    EXPECT_EQ(Stored("B2"), path);
    EXPECT_EQ(GetProtected(engine->banks, 3), 0);  // the file is not protected
    EXPECT_EQ(Working(3, 3).left.wetTrim, 0.0271f);
    for (int p = 1; p <= 73; ++p) EXPECT_TRUE(Same(Working(3, p), Working(1, p))) << p;
    EXPECT_STREQ(engine->saveBankPath, path.c_str());
    EXPECT_STREQ(engine->loadBankPath, path.c_str());

    // Gives bank 2 a remembered file that does not exist; the restart must leave that slot empty
    // and still load the others.
    KvWriteString(NIMBO_ENGINE_KEY, "B1", TestPath("missing.bnk").c_str());
    Restart();
    EXPECT_EQ(Stored(NIMBO_SAVE_PATH_VALUE), path);  // written at destruction
    EXPECT_EQ(Stored(NIMBO_LOAD_PATH_VALUE), path);
    EXPECT_STREQ(engine->saveBankPath, path.c_str());
    EXPECT_EQ(BankInUse(engine->banks, 2), 0);
    ASSERT_EQ(BankInUse(engine->banks, 3), 1);
    EXPECT_EQ(Working(3, 3).left.wetTrim, 0.0271f);
    // Bank 1 comes from the file too: the edited preset 3, unprotected.
    EXPECT_EQ(GetProtected(engine->banks, 1), 0);
    EXPECT_EQ(Working(1, 3).left.wetTrim, 0.0271f);
    EXPECT_TRUE(Same(Current(), Working(1, 1)));
    EXPECT_TRUE(Same(engine->compareCopy, Working(1, 1)));
}

TEST_F(EngineTest, LoadingIntoTheCurrentBank) {
    ASSERT_EQ(NewBank(engine, 2, 4), 1);
    std::string path = TestPath("four.bnk");
    ASSERT_EQ(SaveBankToPath(nullptr, engine, 2, path.c_str()), 1);
    SelectPreset(engine, 1, 30);
    // A load into the current bank replaces the current record but not the compare copy, which
    // stays that of preset 30.
    PresetRecord compare = engine->compareCopy;
    ASSERT_EQ(LoadBankFromPath(nullptr, engine, 1, path.c_str()), 1);
    EXPECT_EQ(CurrentPreset(engine), 1);
    EXPECT_EQ(CurrentPresetCount(engine), 4);
    EXPECT_TRUE(Same(Current(), Working(1, 1)));
    EXPECT_TRUE(Same(engine->compareCopy, compare));

    // A file that ends inside the presets empties the current slot; the
    // current record stays as it was.
    std::vector<unsigned char> bytes = ReadBytes(path);
    // Ten bytes less leaves the start of the file whole, so the load fails only once it is reading
    // presets, after the slot's old contents are already given up.
    bytes.resize(bytes.size() - 10);
    std::string cut = TestPath("cut.bnk");
    WriteBytes(cut, bytes);
    PresetRecord before = Current();
    // Created ahead of the load, since on Windows the failing call reports through a message whose
    // text is checked right after it.
    MessageCloser message("Load bank");
    EXPECT_EQ(LoadBankFromPath(nullptr, engine, 1, cut.c_str()), 0);
#ifdef _WIN32
    EXPECT_EQ(message.Text(), "Failed to load bank...\n");
#endif
    EXPECT_EQ(BankInUse(engine->banks, 1), 0);
    EXPECT_TRUE(Same(Current(), before));
    EXPECT_EQ(PresetName(engine, 1, 1), nullptr);
    SelectPreset(engine, 2, 2);  // the write-back into the empty slot does nothing
    EXPECT_EQ(CurrentBank(engine), 2);

    MessageCloser saveMessage("Save bank");
    std::string unwritable = TestPath("no-such-folder/x.bnk");
    EXPECT_EQ(SaveBankToPath(nullptr, engine, 2, unwritable.c_str()), 0);
#ifdef _WIN32
    EXPECT_EQ(saveMessage.Text(), SaveBankMessage(kFileNoFolder));
#endif
    EXPECT_EQ(Stored("B1"), path);  // only a successful save is remembered
    // The dialog path takes the attempted name even though the save failed, while B1 still holds
    // the file of the earlier successful save.
    EXPECT_STREQ(engine->saveBankPath, unwritable.c_str());
}

TEST_F(EngineTest, DialogsWithoutAnEditor) {
#ifndef _WIN32
    // With no editor to own a dialog, both calls return 0 here and the path stays empty. On
    // Windows the body is compiled out and the test checks nothing.
    EXPECT_EQ(SaveBank(nullptr, engine, 1), 0);
    EXPECT_EQ(LoadBank(nullptr, engine, 1), 0);
    EXPECT_STREQ(engine->saveBankPath, "");
#endif
}
