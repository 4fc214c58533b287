// Sizing, clearing and placing in the delay memory.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "instance/block_protocol.h"
#include "engine/coefficients.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

// Drives the delay memory through an engine's life: sizing at a rate, refusal and recovery,
// clearing, and release, then moving a read position within one line. The engine tests share a
// pattern: Configure gives the channels their lines, ProcessReplace dirties them where needed, and
// the test compares pointers, positions and samples with what the next call must keep or reset.
// The placing tests use a hand-made 20-sample line instead, so that wrapping can be checked by
// index. Lengths are counted in samples, from a byte size of four per float.
int32_t Length(const DelayLine& line) { return line.byteSize / 4; }

// One engine goes through all the rates in turn, so the second and third pass also show that a
// changed rate replaces lines that already exist.
TEST(DelayMemory, ConfigureSizesEveryLineFromTheRate) {
    struct Case {
        float rate;
        int32_t second, half;
    };
    const Case cases[] = {{44100.0f, 22052, 11027}, {48000.0f, 24002, 12002}, {96000.0f, 48002, 24002}};
    BareEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_EQ(Configure(engine.engine, c.rate, 2), 1);
        EXPECT_EQ(engine->channels, 2);
        EXPECT_EQ(engine->halfRate, c.rate * 0.5f);
        EXPECT_EQ(engine->coefficientsValid, 1);
        for (int k = 0; k < 2; ++k) {
            ChannelState& ch = engine->channel[k];
            EXPECT_EQ(Length(ch.preDelayLine), c.second);
            // The right channel's decay comb is one sample shorter than the left's, the only
            // length here that depends on the channel.
            EXPECT_EQ(Length(ch.decayComb), k == 0 ? c.second : c.second - 1);
            // This length is the same at all three rates, unlike the others.
            EXPECT_EQ(Length(ch.colorLine), 1002);
            for (int i = 0; i < 10; ++i) EXPECT_EQ(Length(ch.refComb[i]), i < 3 ? c.second : c.half) << i;
            for (const DelayLine& d : ch.diffuser) EXPECT_EQ(Length(d), c.half);
            for (int i = 0; i < kChannelLines; ++i) {
                DelayLine* line = ChannelLine(&ch, i);
                EXPECT_EQ(line->start, line->base);
                EXPECT_EQ(line->end, line->base + Length(*line));
                EXPECT_EQ(line->writePos, line->start) << i;  // a new rate starts every line afresh
                EXPECT_GE(line->readPos, line->start);
                EXPECT_LT(line->readPos, line->end);
            }
            EXPECT_EQ(ch.decayComb.state, 1e-30f);
            EXPECT_EQ(ch.refComb[4].state, 1e-30f);
            EXPECT_EQ(ch.diffuser[3].state, 1e-30f);
        }
    }
}

// Processing first moves the positions and fills the memory, so a needless reallocation or rewind
// would show up in the comparison.
TEST(DelayMemory, ConfigureAtTheSameRateChangesNothing) {
    BareEngine engine;
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    std::vector<float> in = Noise(1500, 1), outL(1500), outR(1500);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 1500);
    ChannelState before = engine->channel[1];
    // The samples are copied out because the channel snapshot holds only pointers into the line,
    // which would follow any later change.
    std::vector<float> samples(before.refComb[0].base, before.refComb[0].end);

    EXPECT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    const ChannelState& after = engine->channel[1];
    // A bytewise comparison covers the line pointers too, so it fails if a line has moved to
    // another address even with equal content.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), after.refComb[0].base));
}

// Each case first configures successfully, so the refusal has real lines to give up: a failed call
// must leave zero channels and null bases, not the previous setup. At 3e7 Hz a one-second line
// would need 15,000,002 samples, about 60 MB; at 2e10 Hz its sample count alone exceeds an int32.
TEST(DelayMemory, ConfigureRefusesAbsurdRatesAndRecovers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float rate;
        int channels;
    };
    // Not a number, infinities, negative, beyond the memory budget, beyond
    // an int32 line, and channel counts other than 1 or 2.
    const Case cases[] = {{nan, 2},  {inf, 2},     {-inf, 2},   {-10.0f, 2}, {3e7f, 2},
                          {2e10f, 2}, {1e30f, 2}, {44100.0f, 0}, {44100.0f, 3}, {48000.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        BareEngine engine;
        PresetRecord record = FactoryRecord(1);
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        EXPECT_EQ(Configure(engine.engine, c.rate, c.channels), 0);
        EXPECT_EQ(engine->channels, 0);
        EXPECT_EQ(engine->coefficientsValid, 0);
        for (ChannelState& ch : engine->channel)
            for (int i = 0; i < kChannelLines; ++i) EXPECT_EQ(ChannelLine(&ch, i)->base, nullptr);

        // Without lines the process passes the dry path alone.
        float in[64], out[64];
        for (int j = 0; j < 64; ++j) in[j] = 0.01f * static_cast<float>(j);
        ProcessReplace(&engine.engine, in, nullptr, out, nullptr, 64);
        const float dry = engine->channel[0].dryGain;
        EXPECT_EQ(dry, 0.70794576f + 1e-30f);  // the coefficient update still ran
        // The tiny offset matters only near zero: for j = 0 the input is 0, so the output is 1e-30
        // times the dry gain rather than 0. From j = 1 on it vanishes in float rounding.
        for (int j = 0; j < 64; ++j) EXPECT_EQ(out[j], (in[j] + 1e-30f) * dry) << j;

        // The same good rate as before really allocates again.
        EXPECT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        EXPECT_EQ(engine->channels, 2);
        EXPECT_TRUE(ChannelHasLines(&engine->channel[0]));
        EXPECT_TRUE(ChannelHasLines(&engine->channel[1]));
    }
}

// Both input and output pointers are passed for the right side, so it is the configured channel
// count that keeps the right output, prefilled with 7, from being written.
TEST(DelayMemory, OneChannelLeavesTheRightWithoutLines) {
    BareEngine engine;
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 1), 1);
    EXPECT_TRUE(ChannelHasLines(&engine->channel[0]));
    EXPECT_EQ(engine->channel[1].preDelayLine.base, nullptr);
    std::vector<float> in = Noise(256, 3), outR(256, 7.0f), outL(256);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 256);
    for (float x : outR) ASSERT_EQ(x, 7.0f);
}

TEST(DelayMemory, ClearSilencesTheMemoryAndKeepsPositions) {
    BareEngine engine;
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    PresetRecord record = FactoryRecord(1);
    CopyInRecord(engine.engine, &record);
    std::vector<float> in = Noise(20000, 5), outL(20000), outR(20000);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 20000);
    for (ChannelState& ch : engine->channel) {
        ForgetNetworkPlan(&ch);  // the block process hands the memories it holds back to the stages
        // These two marks tell the stages apart: Clear must leave the comb's 0.25 alone but reset
        // the diffuser's 0.5 to 1e-30. They are set after the plan is forgotten, so that they land
        // in the state Clear works on.
        ch.refComb[2].state = 0.25f;
        ch.diffuser[1].state = 0.5f;
    }
    // The copy keeps positions and states but shares the sample memory, so it can serve to check
    // the positions, not the old samples.
    ChannelState before[2] = {engine->channel[0], engine->channel[1]};

    Clear(engine.engine);
    // With the coefficients marked invalid, the next process call has to compute them again.
    EXPECT_EQ(engine->coefficientsValid, 0);
    for (int k = 0; k < 2; ++k) {
        ChannelState& ch = engine->channel[k];
        EXPECT_EQ(ch.heldWet, 1e-30f);
        EXPECT_EQ(ch.phase, 0);
        EXPECT_EQ(ch.inputSmooth, 1e-30f);
        EXPECT_EQ(ch.outputSmooth, 1e-30f);
        EXPECT_EQ(ch.refComb[2].state, 0.25f);
        EXPECT_EQ(ch.decayComb.state, before[k].decayComb.state);
        for (const DelayLine& d : ch.diffuser) EXPECT_EQ(d.state, 1e-30f);
        for (int i = 0; i < kChannelLines; ++i) {
            DelayLine* line = ChannelLine(&ch, i);
            DelayLine* old = ChannelLine(&before[k], i);
            EXPECT_EQ(line->readPos, old->readPos);
            EXPECT_EQ(line->writePos, old->writePos);
            // Samples become exactly 0, while the filter states above rest at 1e-30. The assertion
            // stops at the first wrong sample instead of reporting thousands.
            for (float* p = line->start; p < line->end; ++p) ASSERT_EQ(*p, 0.0f) << "line " << i;
        }
    }
}

// A small fixture line of 20 samples with its write position at sample 3.
struct SmallLine {
    DelayLine line{};
    SmallLine() {
        AllocateLine(&line, 20);
        line.start = LineStart(&line);
        line.end = LineEnd(&line);
        line.writePos = line.start + 3;
        line.readPos = line.start + 3;
        // Each sample holds 100 plus its index, so a value read back tells where it came from and
        // whether it was overwritten.
        for (int i = 0; i < 20; ++i) line.base[i] = static_cast<float>(100 + i);
    }
    ~SmallLine() { ReleaseLine(&line); }
};

TEST(DelayMemory, PlaceCountsBackFromTheWritePosition) {
    struct Case {
        int64_t delay;
        int expectedIndex;
    };
    // 0, the length and beyond, and negative delays all select the full
    // length, which is the write position itself; others wrap at the start.
    const Case cases[] = {{0, 3}, {20, 3}, {25, 3}, {-3, 3}, {INT64_MIN / 2, 3}, {1, 2}, {3, 0}, {4, 19}, {19, 4}};
    SmallLine small;
    for (const Case& c : cases) {
        // With the write position at index 3, a delay of 3 gives 3 - 3 = 0, while 4 gives -1,
        // which wraps to 19, and 19 gives -16, which wraps to 4.
        EXPECT_EQ(Place(&small.line, small.line.writePos, c.delay) - small.line.base, c.expectedIndex) << c.delay;
        EXPECT_EQ(small.line.base[0], 100.0f);
    }
}

TEST(DelayMemory, PlaceWithDeclickRampsTenSamplesAtTheNewPosition) {
    SmallLine small;
    DelayLine& line = small.line;
    // Already in place: nothing is written.
    float* same = Place(&line, line.writePos, 6);
    // The read position starts at index 3, so it must be moved to index 17 by hand before the next
    // call can find the line already in place.
    line.readPos = same;
    EXPECT_EQ(PlaceWithDeclick(&line, line.writePos, line.readPos, 6), same);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(line.base[i], static_cast<float>(100 + i));

    // From read index 17 (delay 6) to delay 8 (index 15): a = sample 17,
    // b = the sample 16 after index 15 (index 11, wrapping), ten samples from
    // index 15 on, wrapping past the end.
    float a = line.base[17], b = line.base[11];
    // The start value has to be read before this call, since index 17 lies inside the ramp: 117
    // there becomes 115.8.
    float* placed = PlaceWithDeclick(&line, line.writePos, line.readPos, 8);
    EXPECT_EQ(placed - line.base, 15);
    // Here a = 117 and b = 111, so the step is -0.6: index 15 gets 117, index 16 gets 116.4, and
    // the last ramp sample, index 4, gets 111.6.
    float step = (b - a) * 0.1f;
    for (int i = 0; i < 20; ++i) {
        // Adding 20 keeps the remainder from going negative. Index 0 gives offset 5, index 4 gives
        // 9, the end of the ramp, and index 5 gives 10, the first sample left as it was.
        int offset = (i - 15 + 20) % 20;
        float expected = offset < 10 ? a + static_cast<float>(offset) * step : static_cast<float>(100 + i);
        EXPECT_EQ(line.base[i], expected) << i;
    }
}

TEST(DelayMemory, ReleaseAllFreesEveryLineAndLeavesCoefficientsInvalid) {
    BareEngine engine;
    ASSERT_EQ(Configure(engine.engine, 48000.0f, 2), 1);
    // The fixture's destructor releases everything once more, so ReleaseAll must accept an engine
    // whose lines are already gone.
    ReleaseAll(engine.engine);
    EXPECT_EQ(engine->coefficientsValid, 0);
    for (ChannelState& ch : engine->channel)
        for (int i = 0; i < kChannelLines; ++i) {
            EXPECT_EQ(ChannelLine(&ch, i)->base, nullptr);
            // The end of a released line must come out null as well, not as an offset from a null
            // base.
            EXPECT_EQ(LineEnd(ChannelLine(&ch, i)), nullptr);
        }
    Clear(engine.engine);  // nothing to zero, nothing to crash on
}

}  // namespace
