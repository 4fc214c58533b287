// The Engine's current record: whole-record copies and the per-field access
// the panels use, with the flag that makes the next block recompute.
#include <gtest/gtest.h>
#include <cstddef>
#include <atomic>
#include <cstring>
#include <thread>
#include "instance/block_protocol.h"
#include "engine/param_index.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

// Takes one record in and out again and compares it as raw bytes, then copies identical contents
// in a second time to show that the recompute flag drops without any comparison of old and new
// values.
TEST(EngineRecord, CopiesKeepEveryByteAndAnyCopyInRecomputes) {
    BareEngine engine;
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    PresetRecord record = FactoryRecord(1);
    // The 24 bytes are 23 characters and the closing zero. The marks that follow go into reserved,
    // version and spare bytes, which a copy made field by field could miss.
    std::memcpy(record.name, "12345678901234567890123", 24);
    record.reserved[0] = 0xA5;
    record.reserved[3] = 0x01;
    record.versionMark = 5;
    record.left.spare[0] = -1.5f;
    record.right.spare[15] = 7.0f;

    CopyInRecord(engine.engine, &record);
    PresetRecord out;
    // Filled with a pattern first, so a byte that CopyOutRecord left unwritten would show up in
    // the comparison instead of holding a lucky value.
    std::memset(&out, 0xEE, sizeof out);
    CopyOutRecord(engine.engine, &out);
    EXPECT_EQ(std::memcmp(&out, &record, sizeof record), 0);

    // The same record again still makes the next block run the update.
    std::vector<float> in(64, 0.0f), outL(64), outR(64);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 64);
    // The flag has to be 1 here, or the check for 0 after the next copy would pass without proving
    // anything.
    ASSERT_EQ(engine->coefficientsValid, 1);
    CopyInRecord(engine.engine, &out);
    EXPECT_EQ(engine->coefficientsValid, 0);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 64);
    EXPECT_EQ(engine->coefficientsValid, 1);
}

TEST(EngineRecord, FieldAccessFollowsTheChannelSelector) {
    // One row per named accessor pair. The byte offset ties the pair to its field: divided by 4 it
    // gives the parameter index that SetChannelParam takes, so the expected record is built
    // without the setter under test.
    struct Field {
        const char* name;
        void (*set)(Engine*, int, float);
        float (*get)(Engine*, int);
        size_t offset;
    };
    const Field fields[] = {
        {"preDelay", SetPreDelay, GetPreDelay, offsetof(ChannelParams, preDelay)},
        {"dryLevel", SetDryLevel, GetDryLevel, offsetof(ChannelParams, dryLevel)},
        {"wetLevel", SetWetLevel, GetWetLevel, offsetof(ChannelParams, wetLevel)},
        {"colorDelay", SetColorDelay, GetColorDelay, offsetof(ChannelParams, colorDelay)},
        {"colorCoef", SetColorCoef, GetColorCoef, offsetof(ChannelParams, colorCoef)},
    };
    // Selector: which channels the setter writes; the getter reads the right
    // channel for 2 only.
    struct Selector {
        int value;
        bool left, right;
    };
    // Only 1 and 2 pick a single channel; 0, 3 and -1 stand for any other value, which writes both
    // channels and reads the left.
    const Selector selectors[] = {{1, true, false}, {2, false, true}, {0, true, true}, {3, true, true}, {-1, true, true}};

    for (const Field& field : fields) {
        for (const Selector& selector : selectors) {
            SCOPED_TRACE(testing::Message() << field.name << ", selector " << selector.value);
            BareEngine engine;
            PresetRecord record = FactoryRecord(1);
            // Left 0.25, right 0.5 and the later write of 0.75 are all different, so a value read
            // back tells which channel it came from and whether the setter reached it.
            SetChannelParam(&record.left, static_cast<int>(field.offset / 4), 0.25f);
            SetChannelParam(&record.right, static_cast<int>(field.offset / 4), 0.5f);
            CopyInRecord(engine.engine, &record);
            EXPECT_EQ(field.get(engine.engine, selector.value), selector.value == 2 ? 0.5f : 0.25f);

            // Raised by hand, so that the setter alone can be what lowers it; no block has to run.
            engine->coefficientsValid = 1;
            field.set(engine.engine, selector.value, 0.75f);
            EXPECT_EQ(engine->coefficientsValid, 0);
            // The whole record is compared, not just the field, so a setter that also touched a
            // neighbouring field or the unselected channel fails. With selector 2, for example,
            // left must stay at 0.25 while right becomes 0.75.
            PresetRecord expected = record;
            if (selector.left) SetChannelParam(&expected.left, static_cast<int>(field.offset / 4), 0.75f);
            if (selector.right) SetChannelParam(&expected.right, static_cast<int>(field.offset / 4), 0.75f);
            PresetRecord out;
            CopyOutRecord(engine.engine, &out);
            EXPECT_EQ(std::memcmp(&out, &expected, sizeof out), 0);
        }
    }
}

// The record-edit path: a change's writes land together, each in the
// channels its selector names; *after is the record as it then stands.
TEST(EngineRecord, ARecordChangeWritesItsFieldsTogether) {
    struct Write {
        int channel, index;
        float value;
    };
    // The count is held apart from the array because one case claims more writes than the array
    // can hold. The last member says whether the change should lower coefficientsValid.
    const struct {
        const char* name;
        Write writes[kMaxFieldWrites];
        int count;
        bool recomputes;
    } cases[] = {
        {"left", {{kLeftChannel, kParamPreDelay, -0.375f}}, 1, true},
        {"right", {{kRightChannel, RefFeedbackParam(2), -0.375f}}, 1, true},
        {"both", {{kBothChannels, kParamWetLevel, -0.375f}}, 1, true},
        {"selector 3 is both", {{3, kParamDecayDelay, -0.375f}}, 1, true},
        {"a level with its own sign per channel",
         {{kLeftChannel, kParamDryLevel, 0.5f}, {kRightChannel, kParamDryLevel, -0.5f}}, 2, true},
        {"a colour pair to both, left first",
         {{kLeftChannel, kParamColorDelay, 52.0f}, {kLeftChannel, kParamColorCoef, 0.74f},
          {kRightChannel, kParamColorDelay, 52.0f}, {kRightChannel, kParamColorCoef, 0.74f}},
         4, true},
        {"the later write of a field wins", {{kBothChannels, kParamPreDelay, 0.1f}, {kRightChannel, kParamPreDelay, 0.2f}},
         2, true},
        {"indices out of range write nothing", {{kBothChannels, kParamCount, 5.0f}, {kLeftChannel, -1, 5.0f}}, 2, false},
        {"no writes", {}, 0, false},
        {"a count beyond the change", {{kBothChannels, kParamPreDelay, 0.1f}}, kMaxFieldWrites + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BareEngine engine;
        const PresetRecord record = FactoryRecord(3);
        CopyInRecord(engine.engine, &record);
        engine->coefficientsValid = 1;
        RecordChange change = {};
        // The index is bounded by kMaxFieldWrites as well as by the count, since the oversized
        // case would otherwise run past both arrays.
        for (int i = 0; i < c.count && i < kMaxFieldWrites; ++i) change.writes[i] = {c.writes[i].channel, c.writes[i].index, FieldBitsOf(c.writes[i].value)};
        // Passed on unclamped, so ApplyRecordChange itself meets the count of kMaxFieldWrites + 1.
        change.count = c.count;
        PresetRecord after;
        std::memset(&after, 0, sizeof after);
        // The result is 1 even when no field is written: an empty change, bad indices and an
        // oversized count are not reported as failures.
        ASSERT_EQ(ApplyRecordChange(engine.engine, &change, &after), 1);
        // A change that writes nothing must leave the flag at 1, so no needless update follows.
        EXPECT_EQ(engine->coefficientsValid, c.recomputes ? 0 : 1);

        PresetRecord expected = record;
        // An oversized count drops the whole change, including its valid first write, so the
        // expected record then stays as it was copied in.
        for (int i = 0; i < c.count && i < kMaxFieldWrites && c.count <= kMaxFieldWrites; ++i) {
            const Write& w = c.writes[i];
            // Testing for "not the other channel" lets selector 3 reach both sides. Applied in
            // order, the case with 0.1 to both and then 0.2 to the right ends with left 0.1 and
            // right 0.2.
            if (w.channel != kRightChannel) SetChannelParam(&expected.left, w.index, w.value);
            if (w.channel != kLeftChannel) SetChannelParam(&expected.right, w.index, w.value);
        }
        PresetRecord out;
        CopyOutRecord(engine.engine, &out);
        EXPECT_EQ(std::memcmp(&out, &expected, sizeof out), 0);
        // The record handed back is filled in full even when nothing was written; it was zeroed
        // before the call, so a skipped copy would differ.
        EXPECT_EQ(std::memcmp(&after, &out, sizeof out), 0);
    }

    RecordChange full = {};
    // Fills the change to its limit. The next add must return 0 and leave the count alone, so
    // callers can tell that a write was refused.
    for (int i = 0; i < kMaxFieldWrites; ++i) EXPECT_EQ(AddFieldWrite(&full, kBothChannels, i, 1.0f), 1);
    EXPECT_EQ(AddFieldWrite(&full, kBothChannels, 9, 1.0f), 0);
    EXPECT_EQ(full.count, kMaxFieldWrites);

    PresetRecord untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    const PresetRecord copy = untouched;
    // Without an Engine the call returns 0 and leaves the caller's record as it was, which the
    // 0x5A pattern makes visible.
    EXPECT_EQ(ApplyRecordChange(nullptr, &full, &untouched), 0);
    EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof copy), 0);
}

// A linked change is one hold of the lock: a reader of the record (as the
// block process reads it at its entry) never finds one channel changed and
// the other not.
TEST(EngineRecord, AReaderNeverSeesHalfAChange) {
    BareEngine engine;
    PresetRecord record = FactoryRecord(1);
    // Both channels start with equal values and a coefficient of half the delay, the rule the
    // reader checks, so a copy taken before the first change does not count as split.
    for (ChannelParams* params : {&record.left, &record.right}) {
        params->colorDelay = 1.0f;
        params->colorCoef = 0.5f;
    }
    CopyInRecord(engine.engine, &record);
    std::atomic<int> started{0}, done{0}, split{0};
    std::thread reader([&] {
        PresetRecord seen;
        started.store(1);
        while (!done.load()) {
            CopyOutRecord(engine.engine, &seen);
            // Compares the channels with each other and the left pair with itself; the right pair
            // then follows. Halving a float of this size is exact, so plain inequality is enough.
            if (seen.left.colorDelay != seen.right.colorDelay || seen.left.colorCoef != seen.right.colorCoef ||
                seen.left.colorCoef != seen.left.colorDelay * 0.5f)
                split.store(1);
        }
    });
    while (!started.load()) std::this_thread::yield();
    // The writes begin once the reader is running, so the two overlap. The delay runs 1 to 100 and
    // starts over, so consecutive changes always differ and a half-applied one cannot pass
    // unnoticed.
    for (int i = 0; i < 20000; ++i) {
        const float delay = static_cast<float>(i % 100 + 1);
        RecordChange change = {};
        for (int channel : {kLeftChannel, kRightChannel}) {
            AddFieldWrite(&change, channel, kParamColorDelay, delay);
            AddFieldWrite(&change, channel, kParamColorCoef, delay * 0.5f);
        }
        // The record after the change is optional; null skips it.
        ApplyRecordChange(engine.engine, &change, nullptr);
    }
    // Must come before the join, as the reader loops until it sees this.
    done.store(1);
    reader.join();
    EXPECT_EQ(split.load(), 0);
}

// Every index names the four bytes at 4 x index of the channel image, and the
// Engine's access by index writes exactly those bytes of the chosen channels.
TEST(EngineRecord, ParameterIndexNamesTheImageBytes) {
    ChannelParams params;
    std::memset(&params, 0, sizeof params);
    for (int index = 0; index < kParamCount; ++index) {
        float* field = ChannelParamField(&params, index);
        // Stops the test on null, because the pointer is used for arithmetic next.
        ASSERT_NE(field, nullptr) << index;
        EXPECT_EQ(reinterpret_cast<unsigned char*>(field) - reinterpret_cast<unsigned char*>(&params), 4 * index);
    }
    EXPECT_EQ(ChannelParamField(&params, -1), nullptr);
    EXPECT_EQ(ChannelParamField(&params, kParamCount), nullptr);
    EXPECT_EQ(GetChannelParam(&params, kParamCount), 0.0f);
    // Pins two computed indices to fixed numbers: 25 lies at byte 100 of the channel image and 47
    // at byte 188.
    EXPECT_EQ(RefFreqRespParam(2), 25);
    EXPECT_EQ(DiffuseDampParam(3), 47);

    BareEngine engine;
    PresetRecord record = FactoryRecord(1);
    CopyInRecord(engine.engine, &record);
    for (int index = 0; index < kParamCount; ++index) {
        // Each index gets its own value, 100 for index 0, 101 for index 1 and so on, so a write
        // that lands in the wrong slot cannot look right.
        SetChannelField(engine.engine, 2, index, 100.0f + index);
        EXPECT_EQ(GetChannelField(engine.engine, 2, index), 100.0f + index);
        EXPECT_EQ(GetChannelField(engine.engine, 1, index), GetChannelParam(&record.left, index));
    }
    SetChannelField(engine.engine, 0, kParamCount, 1.0f);  // out of range: nothing
    PresetRecord out;
    CopyOutRecord(engine.engine, &out);
    EXPECT_EQ(std::memcmp(&out.left, &record.left, sizeof out.left), 0);
    // Read again after all the writes, which catches a later index overwriting an earlier field;
    // the check inside the loop could not see that.
    for (int index = 0; index < kParamCount; ++index) EXPECT_EQ(GetChannelParam(&out.right, index), 100.0f + index);
}

}  // namespace
