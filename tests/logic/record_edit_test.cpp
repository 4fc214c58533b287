// The shared path of every panel control: one field of one channel, mirrored
// into the other while linked, through the Engine's current record.
#include <gtest/gtest.h>
#include <cstring>
#include "instance/engine.h"
#include "editor/logic/control_table.h"
#include "editor/logic/record_edit.h"
#include "engine/param_index.h"

namespace {

// Drives EditRecordField against a real Engine and compares whole records, so a stray write
// anywhere shows up. Each case names a field, the link state and the channels expected to change.
// The expected record is built separately from a snapshot, then matched with both the engine's
// record and the caller's working copy. The remaining tests cover fields out of range and the
// lookup of table rows by id.
struct EditCase {
    RecordField field;
    int linked;
    bool left, right;  // channels that take the value
};

TEST(RecordEditTest, StoresTheFieldAndMirrorsItOnlyWhileLinked) {
    const EditCase cases[] = {
        {{kParamPreDelay, kLeftChannel}, 0, true, false},
        {{kParamPreDelay, kRightChannel}, 0, false, true},
        {{RefFeedbackParam(2), kLeftChannel}, 1, true, true},
        {{kParamWetLevel, kRightChannel}, 1, true, true},
        {{kParamDecayDelay, kRightChannel}, 2, false, true},  // only 1 links
    };
    Engine* engine = CreateEngine();
    ASSERT_NE(engine, nullptr);
    for (const EditCase& c : cases) {
        PresetRecord before;
        CopyOutRecord(engine, &before);
        // Set by hand so that the 0 checked after the edit can only come from the edit itself.
        engine->coefficientsValid = 1;
        PresetRecord working;
        // Starts as zeros: the later match with the engine's record shows that the edit fills the
        // entire working copy, not just one field.
        std::memset(&working, 0, sizeof working);
        // -0.375 is -3/8, exact in binary, so the value can be compared without a tolerance.
        ASSERT_EQ(EditRecordField(engine, &working, c.field, c.linked, -0.375f), 1);
        EXPECT_EQ(engine->coefficientsValid, 0);

        PresetRecord expected = before;
        if (c.left) SetChannelParam(&expected.left, c.field.param, -0.375f);
        if (c.right) SetChannelParam(&expected.right, c.field.param, -0.375f);
        PresetRecord after;
        CopyOutRecord(engine, &after);
        EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0) << c.field.param;
        EXPECT_EQ(std::memcmp(&working, &after, sizeof after), 0) << c.field.param;
        EXPECT_EQ(CurrentRecordField(engine, c.field), -0.375f);
        // Puts the snapshot back so that one case's edit does not carry into the next.
        CopyInRecord(engine, &before);
    }
    Engine* slot[1] = {engine};
    DestroyEngine(slot);

    EXPECT_EQ(EditRecordField(nullptr, nullptr, {kParamPreDelay, kLeftChannel}, 1, 1.0f), 0);
    EXPECT_EQ(CurrentRecordField(nullptr, {kParamPreDelay, kLeftChannel}), 0.0f);
}

TEST(RecordEditTest, AFieldOutOfRangeStoresNothing) {
    PresetRecord record;
    // A nonzero fill makes any stray write visible, and lets the 0.0 read below show that the
    // range check answered, not the record's bytes.
    std::memset(&record, 0x11, sizeof record);
    PresetRecord copy = record;
    // kParamCount is the first index past the end and -1 the last before the start; the link is
    // on, so the mirrored write must be refused too.
    StoreRecordField(&record, {kParamCount, kLeftChannel}, 1, 5.0f);
    StoreRecordField(&record, {-1, kRightChannel}, 1, 5.0f);
    EXPECT_EQ(std::memcmp(&record, &copy, sizeof record), 0);
    EXPECT_EQ(RecordFieldValue(&record, {kParamCount, kLeftChannel}), 0.0f);
}

TEST(RecordEditTest, RowsAreFoundByTheirControlId) {
    struct Row {
        int id;
        RecordField field;
    };
    // The ids are neither consecutive nor array positions, so a row has to be found by comparing
    // ids; 4 lies between them and gives null.
    const Row rows[] = {{3, {kParamDryLevel, kLeftChannel}}, {7, {kParamDryLevel, kRightChannel}}};
    EXPECT_EQ(ControlRowCount(rows), 2);
    ASSERT_NE(FindControlRow(rows, 7), nullptr);
    EXPECT_EQ(FindControlRow(rows, 7)->field.channel, kRightChannel);
    EXPECT_EQ(FindControlRow(rows, 4), nullptr);
}

}  // namespace
