// The factory bank: its information, names, the builder's channel adjustments,
// and the voicing rules of the table (spans, stable loops, no common ratios).
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "bank/factory_bank.h"

namespace {

// Builds the factory bank straight into slot 1 of a bare set, with no Engine and no store
// involved.
struct FactoryBankTest : ::testing::Test {
    BankSet* set = nullptr;
    void SetUp() override {
        set = NewBankSet(4, NIMBO_BANK_SIGNATURE);
        ASSERT_TRUE(set);
        ASSERT_EQ(BuildFactoryBank(set, 1), 1);
    }
    void TearDown() override { FreeBankSet(set); }
    PresetRecord Working(int preset) {
        PresetRecord record;
        std::memcpy(&record, GetWorking(set, 1, preset), sizeof record);
        return record;
    }
};

// Lets floats be compared bit by bit, which also tells 0 from -0. The memcpy is the well-defined
// way to read a float's bits.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The order matters: the names are found by number, with preset = family * 6 + variant + 1. Preset
// 40 is family 6, "R1 Medium Hall 1", with variant 3, " crystal". Preset 73 stands outside this
// scheme.
const char* const kBases[12] = {"R1 PLATE 1",       "R1 PLATE 2",       "R1 Large Room 1", "R1 Large Room 2",
                                "R1 Small Hall 1",  "R1 Small Hall 2",  "R1 Medium Hall 1", "R1 Medium Hall 2",
                                "R1 Large Hall 1",  "R1 Large Hall 2",  "R1 Ultima 1",      "R1 Ultima 2"};
const char* const kSuffixes[6] = {"", " lake", " mat", " crystal", " lead", " anvil"};

}  // namespace

TEST_F(FactoryBankTest, BankInformationAndNames) {
    EXPECT_EQ(BankInUse(set, 1), 1);
    EXPECT_STREQ(GetBankName(set, 1), "Derozavuz Ivovar 1");
    EXPECT_STREQ(GetBankCompany(set, 1), "Harmonic Lathes & Echo Foundry");
    EXPECT_STREQ(GetBankAuthor(set, 1), "");
    EXPECT_EQ(GetProtected(set, 1), 1);
    EXPECT_EQ(GetPresetCount(set, 1), 73);
    EXPECT_EQ(set->slots[0].recordSize, 584);
    EXPECT_STREQ(set->slots[0].signature, NIMBO_BANK_SIGNATURE);
    for (int family = 0; family < 12; ++family)
        for (int variant = 0; variant < 6; ++variant) {
            // Names longer than the record's 23 characters ("R1 Medium Hall 1 crystal") are cut.
            std::string expected = std::string(kBases[family] + std::string(kSuffixes[variant])).substr(0, 23);
            EXPECT_EQ(Working(family * 6 + variant + 1).name, expected);
        }
    EXPECT_STREQ(Working(73).name, "R1 Cavern 1");
    EXPECT_STREQ(Working(40).name, "R1 Medium Hall 1 crysta");
}

TEST_F(FactoryBankTest, EveryRecordFollowsTheBuilderRules) {
    const Bank& bank = set->slots[0];
    for (int preset = 1; preset <= 73; ++preset) {
        SCOPED_TRACE(preset);
        PresetRecord record = Working(preset);
        const FactoryPresetEntry* entry = FactoryEntry(preset);
        // The defaults come first in the bank's memory, one record after the other, so preset n
        // begins at (n - 1) * 584.
        EXPECT_EQ(std::memcmp(bank.records + (preset - 1) * 584, &record, 584), 0) << "default equals working";
        // Bounded by the field's size, so the search stays inside the record even if the name had
        // no terminator.
        size_t length = strnlen(record.name, sizeof record.name);
        for (size_t i = length; i < sizeof record.name; ++i) EXPECT_EQ(record.name[i], 0);
        for (unsigned char byte : record.reserved) EXPECT_EQ(byte, 0);
        EXPECT_EQ(record.versionMark, 0);
        // The table stores 0.5 for this field, so the level comes from the builder; comparing the
        // bits allows no rounding.
        EXPECT_EQ(Bits(record.left.dryLevel), 0x3F353BEFu);
        EXPECT_EQ(Bits(record.right.dryLevel), 0x3F353BEFu);
        EXPECT_EQ(record.left.wetLevel, 0.5f);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(record.left.refDelay[k], entry->params.refDelay[k]);
            // The right channel's reflection delays are 0.0025 longer than the table's, while the
            // left channel takes them as they are.
            EXPECT_EQ(record.right.refDelay[k], entry->params.refDelay[k] + 0.0025f);
        }
        // Apart from the reflection delays and loop low-passes the channels are equal.
        for (int index = 0; index < kChannelParamCount; ++index) {
            // Indexes 3 to 12 are refDelay, checked above, and 23 to 32 are refFreqResp, which the
            // next test covers.
            if ((index >= 3 && index <= 12) || (index >= 23 && index <= 32)) continue;
            EXPECT_EQ(Bits(GetChannelParam(&record.left, index)), Bits(GetChannelParam(&record.right, index)))
                << "index " << index;
        }
    }
}

TEST_F(FactoryBankTest, LoopLowPassTiltsAndClamps) {
    // The values are the table's plus a fixed offset for each comb and side, clamped at the ends.
    // Comb 2 moves by 0.01 on the left and -0.02 on the right: in preset 1 it starts at 0, so the
    // right side would be -0.02 and becomes 0, while in preset 6 it starts at 0.6 and gives 0.61
    // and 0.58.
    struct Case {
        int preset;
        float left[10];
        float right[10];
    } cases[] = {
        {1, {0.05f, 0.01f, 0.0f, 0.31f, 0.32f, 0.25f, 0.32f, 0.23f, 0.32f, 0.29f},
         {0.06f, 0.0f, 0.01f, 0.35f, 0.26f, 0.35f, 0.28f, 0.37f, 0.28f, 0.31f}},
        // anvil: combs 1-3 at 0.6, 4-10 at 0.8 before the tilt; 0.8 + 0.07 stays under 0.9
        {6, {0.65f, 0.61f, 0.58f, 0.81f, 0.82f, 0.75f, 0.82f, 0.73f, 0.82f, 0.79f},
         {0.66f, 0.58f, 0.61f, 0.85f, 0.76f, 0.85f, 0.78f, 0.87f, 0.78f, 0.81f}},
        {73, {0.65f, 0.61f, 0.58f, 0.61f, 0.62f, 0.55f, 0.62f, 0.53f, 0.62f, 0.59f},
         {0.66f, 0.58f, 0.61f, 0.65f, 0.56f, 0.65f, 0.58f, 0.67f, 0.58f, 0.61f}},
    };
    for (const Case& c : cases) {
        PresetRecord record = Working(c.preset);
        for (int k = 0; k < 10; ++k) {
            // A small tolerance is needed, since a sum of two floats need not equal the float
            // nearest to the written decimal.
            EXPECT_NEAR(record.left.refFreqResp[k], c.left[k], 1e-6) << c.preset << " left " << k;
            EXPECT_NEAR(record.right.refFreqResp[k], c.right[k], 1e-6) << c.preset << " right " << k;
        }
    }
    // The clamps themselves, on hand-made entries.
    FactoryPresetEntry entry = *FactoryEntry(1);
    // The right side adds 0.06 to comb 1, which would make 0.94 and is cut to 0.9.
    entry.params.refFreqResp[0] = 0.88f;
    // Comb 8 moves by 0.07 in opposite directions: the left side would be -0.02 and becomes 0, the
    // right side ends at 0.12.
    entry.params.refFreqResp[7] = 0.05f;
    // A NaN fails every ordered comparison, so what a clamp makes of it depends on how it is
    // written. The test fixes the result at 0.
    entry.params.refFreqResp[2] = NAN;
    PresetRecord record;
    BuildFactoryRecord(&entry, &record);
    EXPECT_EQ(record.right.refFreqResp[0], 0.9f);
    EXPECT_EQ(record.left.refFreqResp[7], 0.0f);
    EXPECT_NEAR(record.right.refFreqResp[7], 0.12f, 1e-6);
    EXPECT_EQ(record.left.refFreqResp[2], 0.0f);
}

// The table as stored (before the builder) stays inside the product's factory
// spans and reaches both ends of each; every loop gain is below 1.
TEST(FactoryTable, StaysWithinTheFactorySpans) {
    // Indexes follow the order of the channel fields, first and last included. Where low equals
    // high, the field must have that one value in all 73 presets.
    struct Span {
        int first, last;
        float low, high;
    } spans[] = {
        {0, 0, 0.036f, 0.07f},      {1, 1, 1.0f, 1.0f},       {2, 2, 0.0f, 0.0f},
        {3, 12, 0.01333f, 0.26522f}, {13, 22, 0.323f, 0.95f},  {23, 32, 0.0f, 0.8f},
        {33, 33, 0.0f, 0.451f},     {34, 34, 0.0f, 0.5f},     {35, 35, 0.0f, 0.7f},
        {36, 39, 0.005f, 0.06684f}, {40, 43, 0.0f, 0.8f},     {44, 47, -0.2f, 2.5f},
        {48, 49, 0.5f, 0.5f},       {50, 50, 0.02f, 0.055f},  {51, 51, -1.0f, 0.0f},
        {52, 52, -6.0f, -0.5f},     {53, 68, 0.0f, 0.0f},
    };
    for (const Span& span : spans) {
        // Both start outside any possible span, so the first value read replaces them.
        float low = 1e9f, high = -1e9f;
        for (int preset = 1; preset <= 73; ++preset)
            for (int index = span.first; index <= span.last; ++index) {
                // Reads the table entry and not the built record, whose delays, low-passes and dry
                // level have already been adjusted.
                float value = GetChannelParam(&FactoryEntry(preset)->params, index);
                low = std::fmin(low, value);
                high = std::fmax(high, value);
            }
        // Exact equality, not a range check: a changed entry fails the test if it leaves the span,
        // and also if it was the one value that reached the end.
        EXPECT_EQ(low, span.low) << "fields " << span.first << ".." << span.last;
        EXPECT_EQ(high, span.high) << "fields " << span.first << ".." << span.last;
    }
}

TEST(FactoryTable, VariantsDifferFromTheirBaseOnlyInLoopAndDamping) {
    for (int family = 0; family < 12; ++family)
        for (int variant = 1; variant < 6; ++variant) {
            const ChannelParams& base = FactoryEntry(family * 6 + 1)->params;
            const ChannelParams& other = FactoryEntry(family * 6 + variant + 1)->params;
            for (int index = 0; index < kChannelParamCount; ++index) {
                // Skips refFreqResp at 23 to 32 and diffuseDamp at 44 to 47, the two groups in
                // which a variant may differ. All other fields must match the family's base
                // exactly.
                if ((index >= 23 && index <= 32) || (index >= 44 && index <= 47)) continue;
                EXPECT_EQ(GetChannelParam(&base, index), GetChannelParam(&other, index))
                    << kBases[family] << kSuffixes[variant] << " index " << index;
            }
        }
    // Spot checks of the damping, by preset number: 15 is 2 * 6 + 2 + 1, the " mat" variant of "R1
    // Large Room 1".
    struct Damp {
        int preset;
        float damp[4];
    } damps[] = {
        {2, {0, 0, 0, 0}},          {3, {0.5f, 1, 2, 0}},       {5, {0, 0.5f, 1, 0}},
        {13, {-0.05f, 0, 0.5f, 1}}, {14, {-0.1f, 0, 0, 0.3f}},  {15, {-0.2f, 0.5f, 1, 2.5f}},
        {16, {-0.05f, 0, 0, 0.1f}}, {17, {-0.1f, 0, 0.5f, 2}},  {18, {-0.1f, 0.5f, 1, 2.5f}},
        {20, {0, 0, 0, 0.3f}},      {26, {0, 0, 0, 0}},         {28, {0, 0, 0, 0}},
        {52, {0, 0, 0, 0.1f}},      {58, {0, 0, 0, 0.1f}},      {71, {0, 0, 0.5f, 2}},
    };
    for (const Damp& d : damps)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(FactoryEntry(d.preset)->params.diffuseDamp[k], d.damp[k]) << d.preset;
    for (int family = 0; family < 12; ++family) {
        EXPECT_EQ(FactoryEntry(family * 6 + 4)->params.refFreqResp[0], 0.0f);  // crystal
        EXPECT_EQ(FactoryEntry(family * 6 + 4)->params.refFreqResp[9], 0.0f);
        // The " lead" variant changes value between comb 3 and comb 4, so one comb on each side of
        // that border is checked.
        EXPECT_EQ(FactoryEntry(family * 6 + 5)->params.refFreqResp[2], 0.3f);  // lead
        EXPECT_EQ(FactoryEntry(family * 6 + 5)->params.refFreqResp[3], 0.6f);
    }
}

// No two second-tier combs of a family voiced here stand near a simple ratio
// (they would share a strong resonance and ring at one pitch).
TEST(FactoryTable, SecondTierDelaysAvoidSimpleRatios) {
    // Families 0 and 9 are left out; their bases, presets 1 and 55, have their delays fixed in
    // full in GivenBaseValues. The base stands for its whole family, since the variants share its
    // delays.
    for (int family : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        const ChannelParams& p = FactoryEntry(family * 6 + 1)->params;
        const int combs[] = {0, 3, 4, 5, 6, 7, 8, 9};  // REF 1 and combs 4 to 10
        for (int a : combs)
            for (int b : combs) {
                // Takes each pair once and skips a comb paired with itself, whose ratio of 1 would
                // fail at once.
                if (b <= a) continue;
                // The longer delay over the shorter, so the ratio is at least 1. That is why n can
                // start at q below.
                double ratio = std::fmax(p.refDelay[a], p.refDelay[b]) / std::fmin(p.refDelay[a], p.refDelay[b]);
                // Tries the fractions n/q with q up to 4 and n up to 10, and wants more than 1 %
                // distance relative to the ratio. A ratio of 1.51 is 0.01 / 1.51, about 0.7 %,
                // from 3/2 and fails; 1.52 is about 1.3 % away and passes. The case n = q also
                // keeps two delays from being nearly equal.
                for (int q = 1; q <= 4; ++q)
                    for (int n = q; n <= 10; ++n)
                        EXPECT_GT(std::fabs(ratio - double(n) / q) / ratio, 0.01)
                            << kBases[family] << " combs " << a + 1 << " and " << b + 1 << " near " << n << "/" << q;
            }
    }
}

TEST(FactoryTable, TwoBuildsAreIdentical) {
    BankSet* one = NewBankSet(4, NIMBO_BANK_SIGNATURE);
    BankSet* two = NewBankSet(4, NIMBO_BANK_SIGNATURE);
    ASSERT_TRUE(BuildFactoryBank(one, 1) && BuildFactoryBank(two, 1));
    // Compares raw bytes, so anything in the header that differs from one build to the next, such
    // as bytes left unset, would fail here.
    EXPECT_EQ(std::memcmp(&one->slots[0], &two->slots[0], kBankHeaderSize), 0);
    // Twice 73 records, because the working copies follow the defaults: 85264 bytes.
    EXPECT_EQ(std::memcmp(one->slots[0].records, two->slots[0].records, 73 * 584 * 2), 0);
    FreeBankSet(one);
    FreeBankSet(two);
}

// The values the product's tables fix for the family bases and "R1 Cavern 1",
// as stored before the builder; the three presets given in full as well.
TEST(FactoryTable, GivenBaseValues) {
    // One row for the base of each family, at presets 1, 7, 13 and so on up to 67, and one for
    // preset 73. The three decay numbers are decayDelay, decayFeedback and decayFreqResp, in this
    // order.
    struct Base {
        int preset;
        float preDelay, ref[3], decay[3], wetTrim, colorDirect, earlyDirect;
    } bases[] = {
        {1, 0.036f, {0.01333f, 0.01688f, 0.01862f}, {0, 0, 0}, 0.025f, 0, -1},
        {7, 0.046f, {0.01333f, 0.01688f, 0.01862f}, {0, 0, 0}, 0.025f, 0, -0.5f},
        {13, 0.04f, {0.03105f, 0.05122f, 0.07445f}, {0, 0, 0}, 0.034f, 0, -2},
        {19, 0.04f, {0.03012f, 0.07014f, 0.10696f}, {0, 0, 0}, 0.026f, 0, -1},
        {25, 0.04f, {0.02923f, 0.05617f, 0.08624f}, {0, 0, 0}, 0.055f, 0, -5},
        {31, 0.05f, {0.07623f, 0.10717f, 0.13924f}, {0, 0, 0}, 0.039f, 0, -3},
        {37, 0.05f, {0.02923f, 0.05617f, 0.08624f}, {0, 0, 0}, 0.045f, 0, -5},
        {43, 0.06f, {0.04475f, 0.07317f, 0.12024f}, {0, 0, 0}, 0.033f, 0, -2},
        {49, 0.06f, {0.02923f, 0.05617f, 0.08624f}, {0, 0, 0}, 0.035f, 0, -4},
        {55, 0.07f, {0.04968f, 0.08063f, 0.10977f}, {0, 0, 0}, 0.02f, 0, -1},
        {61, 0.05f, {0.08223f, 0.15617f, 0.21524f}, {0.451f, 0, 0.6f}, 0.026f, 0, -5},
        {67, 0.06f, {0.08223f, 0.15617f, 0.21524f}, {0.451f, 0, 0.6f}, 0.02f, 0, -5},
        {73, 0.05f, {0.02923f, 0.05617f, 0.08624f}, {0.417f, 0.5f, 0.7f}, 0.041f, -1, -6},
    };
    for (const Base& b : bases) {
        SCOPED_TRACE(b.preset);
        const ChannelParams& p = FactoryEntry(b.preset)->params;
        // Exact comparison works here because the table's values are checked as stored, with no
        // arithmetic in between.
        EXPECT_EQ(p.preDelay, b.preDelay);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.refDelay[k], b.ref[k]);
        EXPECT_EQ(p.decayDelay, b.decay[0]);
        EXPECT_EQ(p.decayFeedback, b.decay[1]);
        EXPECT_EQ(p.decayFreqResp, b.decay[2]);
        EXPECT_EQ(p.wetTrim, b.wetTrim);
        EXPECT_EQ(p.colorDirect, b.colorDirect);
        EXPECT_EQ(p.earlyDirect, b.earlyDirect);
        // Preset 73 has 0.6 for all ten combs; the family bases have 0 for combs 1 to 3 and 0.3
        // for the rest. These are the values the builder's offsets are added to.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(p.refFreqResp[k], b.preset == 73 ? 0.6f : (k < 3 ? 0.0f : 0.3f));
    }
    // Presets 1, 55 and 73 have every comb and diffuser value pinned, so a change to any of these
    // must be made here as well.
    struct Full {
        int preset;
        float refDelay[10], refFeedback[10], diffuseDelay[4], diffuseGain[4], diffuseDamp[4];
    } full[] = {
        {1, {0.01333f, 0.01688f, 0.01862f, 0.0288f, 0.033f, 0.035f, 0.03666f, 0.0398f, 0.042f, 0.046f},
         {0.6681f, 0.596f, 0.565f, 0.607f, 0.58179f, 0.577f, 0.579f, 0.561f, 0.556f, 0.505f},
         {0.005f, 0.009f, 0.01464f, 0.00861f}, {0.625f, 0.625f, 0.625f, 0}, {0, 0.5f, 1, 0}},
        {55, {0.04968f, 0.08063f, 0.10977f, 0.1023f, 0.13017f, 0.14321f, 0.18324f, 0.21749f, 0.23899f, 0.26522f},
         {0.617f, 0.523f, 0.48f, 0.942f, 0.928f, 0.916f, 0.877f, 0.866f, 0.85656f, 0.84f},
         {0.04896f, 0.03472f, 0.02562f, 0.04968f}, {0.625f, 0.625f, 0.625f, 0.625f}, {0, 0, 0.5f, 1}},
        {73, {0.02923f, 0.05617f, 0.08624f, 0.06299f, 0.09047f, 0.10258f, 0.14312f, 0.17419f, 0.19644f, 0.2242f},
         {0.5f, 0.49f, 0.48f, 0.94f, 0.909f, 0.891f, 0.848f, 0.835f, 0.81256f, 0.816f},
         {0.04884f, 0.03472f, 0.02562f, 0.05073f}, {0.7f, 0.6f, 0.625f, 0.625f}, {0, 0, 0.5f, 1}},
    };
    for (const Full& f : full) {
        SCOPED_TRACE(f.preset);
        const ChannelParams& p = FactoryEntry(f.preset)->params;
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(p.refDelay[k], f.refDelay[k]) << k;
            EXPECT_EQ(p.refFeedback[k], f.refFeedback[k]) << k;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p.diffuseDelay[k], f.diffuseDelay[k]) << k;
            EXPECT_EQ(p.diffuseGain[k], f.diffuseGain[k]) << k;
            EXPECT_EQ(p.diffuseDamp[k], f.diffuseDamp[k]) << k;
        }
    }
    for (int preset = 1; preset <= 73; ++preset) {
        const ChannelParams& p = FactoryEntry(preset)->params;
        EXPECT_EQ(p.colorDelay, 1.0f) << preset;
        EXPECT_EQ(p.colorCoef, 0.0f) << preset;
        // The stored level, not the one in a finished record: the builder replaces dryLevel, while
        // wetLevel keeps its 0.5 there.
        EXPECT_EQ(p.dryLevel, 0.5f) << preset;
        EXPECT_EQ(p.wetLevel, 0.5f) << preset;
        EXPECT_EQ(FactoryEntry(preset)->versionMark, 0) << preset;
    }
}
