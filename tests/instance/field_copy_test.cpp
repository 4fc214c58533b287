// Every path that reads a record field to write it, or another one, back:
// the keep flags of a preset selection (a step of the main window's arrows,
// a pick in a bank list, a bank step), the compare swap, copy and paste, the
// record-edit path, and the PGi panel's polarity switch and linked level
// knob. Each is fed the values no control gives (signalling and quiet NaNs,
// infinities, denormals, the largest finite numbers) and must move the
// field's four bytes; the polarity switch changes the sign bit alone. One
// table of expected bytes serves every target: a copy that goes through a
// float on i686 (returned on the x87 stack) quiets a signalling NaN and fails
// here on the 32-bit build.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "bank/bank_model.h"
#include "editor/logic/pgi_rules.h"
#include "editor/logic/preset_steps.h"
#include "engine/param_index.h"
#include "instance/engine.h"
#include "instance/keep_mask.h"
#include "instance/preset_ops.h"
#include "tests/bank/bank_test_env.h"

namespace {

// A source value, the level the polarity switch stores when turned on and
// off, whether the switch shows on for it, and what the other channel gets
// when the left level knob is turned to 0.6 with the link on.
struct SourceValue {
    const char* name;
    uint32_t bits;
    uint32_t switchedOn, switchedOff;
    float shownOn;
    uint32_t linkedRight;
};

const uint32_t kPlus06 = 0x3f19999au, kMinus06 = 0xbf19999au;  // +-0.6f

const SourceValue kSources[] = {
    {"signalling NaN, seed 7's dry level", 0x7fb0b8fau, 0xffb0b8fau, 0x7fb0b8fau, 0.0f, kPlus06},
    {"signalling NaN, seed 11's pre-delay", 0x7f818ad7u, 0xff818ad7u, 0x7f818ad7u, 0.0f, kPlus06},
    {"signalling NaN, least payload", 0x7f800001u, 0xff800001u, 0x7f800001u, 0.0f, kPlus06},
    {"signalling NaN, sign set", 0xff812345u, 0xff812345u, 0x7f812345u, 0.0f, kPlus06},
    {"quiet NaN", 0x7fc12345u, 0xffc12345u, 0x7fc12345u, 0.0f, kPlus06},
    {"quiet NaN, sign set", 0xffc00000u, 0xffc00000u, 0x7fc00000u, 0.0f, kPlus06},
    {"plus infinity", 0x7f800000u, 0xff800000u, 0x7f800000u, 0.0f, kPlus06},
    {"minus infinity", 0xff800000u, 0xff800000u, 0x7f800000u, 1.0f, kMinus06},
    {"least denormal", 0x00000001u, 0x80000001u, 0x00000001u, 0.0f, kPlus06},
    {"largest negative denormal", 0x807fffffu, 0x807fffffu, 0x007fffffu, 1.0f, kMinus06},
    {"largest finite", 0x7f7fffffu, 0xff7fffffu, 0x7f7fffffu, 0.0f, kPlus06},
    {"most negative finite", 0xff7fffffu, 0xff7fffffu, 0x7f7fffffu, 1.0f, kMinus06},
    {"minus zero", 0x80000000u, 0x80000000u, 0x00000000u, 0.0f, kPlus06},
};

uint32_t FieldOf(const PresetRecord& record, int channel, int index) {
    return GetChannelBits(ChannelOfRecord(&record, channel), index).bits;
}

// The record with the source value in each of the 34 fields a keep flag holds.
PresetRecord WithKeptFields(PresetRecord record, uint32_t bits) {
    for (int i = 0; i < kKeepFieldCount; ++i)
        SetChannelBits(ChannelOfRecord(&record, kKeepFields[i].channel), kKeepFields[i].param, FieldBits{bits});
    return record;
}

struct FieldCopyTest : ::testing::Test {
    Engine* engine = nullptr;
    void SetUp() override {
        ForgetRememberedFiles();
        engine = CreateEngine();
        ASSERT_TRUE(engine);
        ASSERT_EQ(NewBank(engine, 2, 4), 1);  // a second bank to pick from and step to
    }
    void TearDown() override {
        DestroyEngine(&engine);
        ForgetRememberedFiles();
    }
    PresetRecord Current() {
        PresetRecord record;
        CopyOutRecord(engine, &record);
        return record;
    }
    PresetRecord Working(int bank, int preset) {
        PresetRecord record;
        std::memcpy(&record, GetWorking(engine->banks, bank, preset), sizeof record);
        return record;
    }
};

void SelectOther(Engine* engine) { SelectPreset(engine, 1, 5); }
void StepNext(Engine* engine) { StepNextPreset(engine); }
void StepPrevious(Engine* engine) { StepPreviousPreset(engine); }
void PickInAnotherBank(Engine* engine) { SelectPreset(engine, 2, 3); }
void StepToNextBank(Engine* engine) { StepBank(engine, 1); }

// Every kept field of every kind reaches the next preset with its bytes, and
// every field not kept comes from the new preset.
TEST_F(FieldCopyTest, KeptFieldsKeepTheirBytesOnEveryWayToAnotherPreset) {
    const struct {
        const char* name;
        void (*move)(Engine*);
        int bank, preset;  // where the move lands from bank 1, preset 4
    } moves[] = {
        {"a selection", SelectOther, 1, 5},
        {"the next-preset arrow", StepNext, 1, 5},
        {"the previous-preset arrow", StepPrevious, 1, 3},
        {"a pick in another bank's list", PickInAnotherBank, 2, 3},
        {"the next-bank arrow", StepToNextBank, 2, 4},
    };
    for (int i = 0; i < kKeepFieldCount; ++i) KeepMask(engine)[kKeepFields[i].flag] = 1;
    for (const auto& move : moves)
        for (const SourceValue& source : kSources) {
            SCOPED_TRACE(std::string(move.name) + ", " + source.name);
            SelectPreset(engine, 1, 4);
            const PresetRecord edited = WithKeptFields(Current(), source.bits);
            CopyInRecord(engine, &edited);
            const PresetRecord target = Working(move.bank, move.preset);
            move.move(engine);
            ASSERT_EQ(CurrentBank(engine), move.bank);
            ASSERT_EQ(CurrentPreset(engine), move.preset);
            const PresetRecord expected = WithKeptFields(target, source.bits);
            const PresetRecord now = Current();
            for (int channel : {kLeftChannel, kRightChannel})
                for (int index = 0; index < kParamCount; ++index)
                    EXPECT_EQ(FieldOf(now, channel, index), FieldOf(expected, channel, index))
                        << "channel " << channel << " field " << index;
            EXPECT_EQ(std::memcmp(&now, &expected, sizeof now), 0);
            EXPECT_EQ(std::memcmp(&engine->compareCopy, &expected, sizeof now), 0);
            const PresetRecord working = Working(move.bank, move.preset);
            EXPECT_EQ(std::memcmp(&working, &expected, sizeof now), 0);  // kept in the working copy too
            RestorePreset(engine->banks, move.bank, move.preset);
        }
}

// The compare swap, copy and paste, and the record-edit path move whole
// fields as bytes, every field of both channels.
TEST_F(FieldCopyTest, CompareCopyPasteAndRecordChangesMoveBytes) {
    for (const SourceValue& source : kSources) {
        SCOPED_TRACE(source.name);
        SelectPreset(engine, 1, 7);
        const PresetRecord selected = Current();
        PresetRecord edited = selected;
        for (int channel : {kLeftChannel, kRightChannel})
            for (int index = 0; index < kParamCount; ++index) {
                const RecordChange change = FieldBitsChange(channel, index, FieldBits{source.bits ^ (index & 1u)});
                ApplyRecordChange(engine, &change, nullptr);
                SetChannelBits(ChannelOfRecord(&edited, channel), index, FieldBits{source.bits ^ (index & 1u)});
            }
        EXPECT_EQ(std::memcmp(&engine->currentRecord, &edited, sizeof edited), 0) << "record change";

        SwapCompare(engine);
        EXPECT_EQ(std::memcmp(&engine->currentRecord, &selected, sizeof edited), 0) << "compare: as selected";
        EXPECT_EQ(std::memcmp(&engine->compareCopy, &edited, sizeof edited), 0) << "compare: the edit held";
        SwapCompare(engine);
        EXPECT_EQ(std::memcmp(&engine->currentRecord, &edited, sizeof edited), 0) << "compare: back";

        ASSERT_EQ(CopyPreset(engine, 1, 7), 1);
        ASSERT_EQ(PastePreset(engine, 2, 2), 1);
        const PresetRecord pasted = Working(2, 2);
        EXPECT_EQ(std::memcmp(&pasted, &edited, sizeof edited), 0) << "paste";
        SelectPreset(engine, 2, 2);
        ASSERT_EQ(PastePreset(engine, 2, 2), 1);  // onto the current preset
        EXPECT_EQ(std::memcmp(&engine->currentRecord, &edited, sizeof edited), 0) << "paste onto the current";
        RestorePreset(engine->banks, 1, 7);
    }
}

// The PGi panel's polarity switch as the panel runs it (read the level's
// bytes, switch, write back) on the dry and wet levels of both channels;
// the sign it shows; and the linked level knob writing into a channel that
// holds the value.
TEST_F(FieldCopyTest, PolaritySwitchChangesOnlyTheSignBitAndALinkedKnobTakesNoSignFromANaN) {
    for (const SourceValue& source : kSources) {
        SCOPED_TRACE(source.name);
        for (int param : {kParamDryLevel, kParamWetLevel})
            for (int channel : {kLeftChannel, kRightChannel}) {
                SCOPED_TRACE(param * 10 + channel);
                const RecordChange put = FieldBitsChange(channel, param, FieldBits{source.bits});
                ApplyRecordChange(engine, &put, nullptr);
                const PresetRecord before = Current();
                const PgiLevelShown shown = PgiShowLevel(GetChannelFieldBits(engine, channel, param));
                EXPECT_EQ(shown.toggle, source.shownOn);
                EXPECT_EQ(shown.sign, source.shownOn == 1.0f ? -1.0f : 1.0f);

                for (const float toggle : {1.0f, 0.0f, 1.0f}) {
                    float sign = 0.0f;
                    const FieldBits switched = PgiToggledLevel(GetChannelFieldBits(engine, channel, param), toggle, &sign);
                    const RecordChange write = FieldBitsChange(channel, param, switched);
                    ApplyRecordChange(engine, &write, nullptr);
                    EXPECT_EQ(FieldOf(Current(), channel, param), toggle == 1.0f ? source.switchedOn : source.switchedOff);
                    EXPECT_EQ(sign, toggle == 1.0f ? -1.0f : 1.0f);
                }
                PresetRecord expected = before;
                SetChannelBits(ChannelOfRecord(&expected, channel), param, FieldBits{source.switchedOn});
                const PresetRecord after = Current();
                EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0) << "only the switched level changed";
            }

        // Link on, the right dry level holds the value: turning the left knob
        // to 0.6 writes the right level with the sign the panel shows for it.
        const RecordChange put = FieldBitsChange(kRightChannel, kParamDryLevel, FieldBits{source.bits});
        ApplyRecordChange(engine, &put, nullptr);
        const float signs[2] = {PgiShowLevel(GetChannelFieldBits(engine, kLeftChannel, kParamDryLevel)).sign,
                                PgiShowLevel(GetChannelFieldBits(engine, kRightChannel, kParamDryLevel)).sign};
        const PgiLevelChange linked = PgiLevelKnobChange(1, kLeftChannel, 0.6f, signs);
        ASSERT_TRUE(linked.writeRight);
        EXPECT_EQ(FieldBitsOf(linked.right).bits, source.linkedRight);
    }
}

}  // namespace
