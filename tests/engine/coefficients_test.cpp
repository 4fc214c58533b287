// The coefficient update: delays from the record, gains with their guards.
#include <gtest/gtest.h>
#include <limits>
#include "instance/block_protocol.h"
#include "engine/coefficients.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

// Each test edits `record`, calls Apply, then reads the delays and gains placed in the channel
// states. Nothing set in `record` reaches the engine until Apply copies it in.
class Coefficients : public ::testing::Test {
protected:
    // The engine is configured first because the tests inspect delay lines whose lengths depend on
    // the rate; a result other than 1 ends the test here.
    void SetUp() override {
        record = FactoryRecord(1);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    }
    // The update runs with the engine's lock held, and the record has to be copied in before it,
    // or the update would still see the old values.
    void Apply() {
        CopyInRecord(engine.engine, &record);
        LockEnter(&engine->lock);
        UpdateCoefficients(engine.engine);
        LockLeave(&engine->lock);
    }
    BareEngine engine;
    PresetRecord record;
};

// Seconds are multiplied by 22050, half the configured rate, and truncated: 0.036 s gives 793.8,
// so 793. The comb delays then get one sample more: 0.01333 s gives 293.9, so 293 + 1 = 294. The
// pre-delay and the diffusers get no extra sample, and the colour delay is already in samples, so
// 7.9 becomes 7.
TEST_F(Coefficients, DelaysFollowTheTruncatedProducts) {
    ChannelParams& p = record.left;
    p.preDelay = 0.036f;
    p.refDelay[0] = 0.01333f;
    p.refDelay[1] = 1.0f;   // one-second line of 22052: 22051
    p.refDelay[3] = 1.0f;   // half-second line of 11027: the full length
    p.diffuseDelay[0] = 0.005f;
    p.diffuseDelay[1] = 0.00001f;  // below one sample: no delay
    p.decayDelay = 0.0f;
    p.colorDelay = 7.9f;
    Apply();
    const ChannelState& ch = engine->channel[0];
    EXPECT_EQ(PlacedDelay(ch.preDelayLine), 793);
    EXPECT_EQ(PlacedDelay(ch.refComb[0]), 294);
    EXPECT_EQ(PlacedDelay(ch.refComb[1]), 22051);
    // 22050 + 1 samples do not fit in 11027, so the read position meets the write position. On a
    // comb that means the full length, whereas on a diffuser or the pre-delay a zero delay looks
    // the same.
    EXPECT_EQ(ch.refComb[3].readPos, ch.refComb[3].writePos);
    EXPECT_EQ(PlacedDelay(ch.diffuser[0]), 110);
    EXPECT_EQ(ch.diffuser[1].readPos, ch.diffuser[1].writePos);
    EXPECT_EQ(PlacedDelay(ch.decayComb), 1);
    EXPECT_EQ(PlacedDelay(ch.colorLine), 7);

    p.preDelay = 0.0f;
    Apply();
    EXPECT_EQ(ch.preDelayLine.readPos, ch.preDelayLine.writePos);
}

// A finite delay outside what the controls and the factory bank produce
// (0 to 1 s, the colour delay 1 to 1000 samples) is taken as its nearest
// end, and whatever comes out longer than its line selects the full length;
// not a number and the infinities select the full length too.
TEST_F(Coefficients, HostileDelaysAreHeldToTheirRangeOrSelectTheFullLength) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    const int32_t kFull = 0;  // read and write positions meet
    struct Case {
        float value;
        int32_t preDelay, ref1, decay, ref4, diffuser, color;  // placed samples at 44100 Hz
    };
    // At 0.75 s the product is 16537.5: the pre-delay gets 16537 and the one-second combs 16538,
    // while the shorter lines fall back to their full length. Only finite values are held to a
    // range, so 1e30 gives a colour delay of 1000 but infinity gives the full length.
    const Case cases[] = {
        {0.2f, 4410, 4411, 4411, 4411, 4410, 1},
        {-5.0f, 0, 1, 1, 1, 0, 1},
        {0.75f, 16537, 16538, 16538, kFull, kFull, 1},
        {1e30f, 22050, 22051, 22051, kFull, kFull, 1000},
        {97391.0f /* 2^31 samples */, 22050, 22051, 22051, kFull, kFull, 1000},
        {400.0f, 22050, 22051, 22051, kFull, kFull, 400},
        {kNaN, kFull, kFull, kFull, kFull, kFull, kFull},
        {kInf, kFull, kFull, kFull, kFull, kFull, kFull},
        {-kInf, kFull, kFull, kFull, kFull, kFull, kFull},
    };
    // All cases run on one engine, so each update starts from the positions the previous case
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ChannelParams& p = record.left;
        p.preDelay = p.decayDelay = p.colorDelay = c.value;
        for (float& d : p.refDelay) d = c.value;
        for (float& d : p.diffuseDelay) d = c.value;
        Apply();
        const ChannelState& ch = engine->channel[0];
        EXPECT_EQ(PlacedDelay(ch.preDelayLine), c.preDelay);
        EXPECT_EQ(PlacedDelay(ch.refComb[0]), c.ref1);
        EXPECT_EQ(PlacedDelay(ch.refComb[2]), c.ref1);
        EXPECT_EQ(PlacedDelay(ch.decayComb), c.decay);
        // The combs from index 3 on have the half-second lines, hence their own expected column.
        for (int i = 3; i < 10; ++i) EXPECT_EQ(PlacedDelay(ch.refComb[i]), c.ref4) << "REF " << i + 1;
        for (const DelayLine& stage : ch.diffuser) EXPECT_EQ(PlacedDelay(stage), c.diffuser);
        EXPECT_EQ(PlacedDelay(ch.colorLine), c.color);
    }
}

// The guard is 1e-30 added to a gain. It shows only on zero or tiny values: a feedback of 0
// becomes 1e-30, while -0.5 + 1e-30 rounds back to -0.5.
TEST_F(Coefficients, GainsCarryTheGuardExceptTheDiffuserGain) {
    ChannelParams& p = record.left;
    p.refFeedback[0] = 0.0f;
    p.refFreqResp[0] = -0.5f;
    p.diffuseGain[0] = 0.0f;
    p.diffuseGain[1] = -0.0f;
    p.diffuseDamp[0] = -0.2f;
    p.diffuseDamp[1] = 2.5f;
    p.colorCoef = -0.25f;
    p.wetLevel = 0.5f;
    p.wetTrim = 0.025f;
    p.decayFreqResp = 0.7f;
    Apply();
    const ChannelState& ch = engine->channel[0];
    EXPECT_EQ(ch.refComb[0].gain, 1e-30f);
    EXPECT_EQ(ch.refComb[0].coef, -0.5f + 1e-30f);
    // A comb's norm is one minus the coefficient's magnitude, 1 - 0.5 here; a diffuser's is 1 / (1
    // + magnitude), so it stays positive even for a coefficient of 2.5.
    EXPECT_EQ(ch.refComb[0].norm, 0.5f);
    // Compared as bits because 0.0f == -0.0f, which would hide a lost sign or an added guard's
    // effect on the sign.
    EXPECT_EQ(Bits(ch.diffuser[0].gain), 0u);
    EXPECT_EQ(Bits(ch.diffuser[1].gain), 0x80000000u);
    EXPECT_EQ(ch.diffuser[0].coef, -0.2f);
    EXPECT_EQ(ch.diffuser[0].norm, 1.0f / (1.0f + 0.2f));
    EXPECT_EQ(ch.diffuser[1].norm, 1.0f / (1.0f + (2.5f + 1e-30f)));
    EXPECT_EQ(ch.colorLine.gain, -0.25f);
    EXPECT_EQ(ch.colorLine.coef, 0.75f);
    EXPECT_EQ(ch.decayComb.norm, 1.0f - (0.7f + 1e-30f));
    EXPECT_FLOAT_EQ(ch.wetGain, 0.0125f);
    // This gain and the next come from factory preset 1, since the test leaves their fields alone.
    EXPECT_EQ(ch.dryGain, 0.70794576f);
    EXPECT_EQ(ch.earlyDirectGain, -1.0f);
    EXPECT_EQ(engine->coefficientsValid, 1);
}

// A repeated update with an unchanged record must keep both the samples in the lines and the
// channel state, or audio already in the reverb would be disturbed.
TEST_F(Coefficients, RunningTwiceChangesNoSample) {
    Apply();
    std::vector<float> in = Noise(30000, 9), outL(30000), outR(30000);
    ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 30000);
    std::vector<float> before(engine->channel[0].preDelayLine.base, engine->channel[0].preDelayLine.end);
    // This has to come before the snapshot, otherwise the held-back memories would make the two
    // states differ.
    ForgetNetworkPlan(&engine->channel[1]);  // the memories the block process holds back in the stages
    ChannelState state = engine->channel[1];
    // The state copy holds only pointers into the line, so the samples need a copy of their own.
    std::vector<float> comb(state.refComb[0].base, state.refComb[0].end);
    Apply();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), engine->channel[0].preDelayLine.base));
    EXPECT_TRUE(std::equal(comb.begin(), comb.end(), engine->channel[1].refComb[0].base));
    EXPECT_EQ(engine->channel[1].plan.valid, 0);  // every update has the block process plan again
    // The plan is expected to change, so it is made equal before the bytewise comparison of
    // everything else.
    state.plan = engine->channel[1].plan;
    EXPECT_EQ(std::memcmp(&state, &engine->channel[1], sizeof state), 0);
}

// Four kinds of left-hand field change, and the right state must stay identical byte for byte. No
// block is processed in between, so even the plan can be compared.
TEST_F(Coefficients, ChannelsTakeOnlyTheirOwnParameters) {
    Apply();
    ChannelState right = engine->channel[1];
    record.left.refDelay[0] = 0.5f;
    record.left.dryLevel = -1.0f;
    record.left.colorCoef = 0.5f;
    record.left.diffuseDelay[2] = 0.02f;
    Apply();
    EXPECT_EQ(std::memcmp(&right, &engine->channel[1], sizeof right), 0);
    EXPECT_EQ(engine->channel[0].dryGain, -1.0f);
    // Factory presets: right reflections 2.5 ms later.
    EXPECT_EQ(PlacedDelay(engine->channel[1].refComb[1]),
              static_cast<int32_t>(22050.0 * static_cast<double>(0.01688f + 0.0025f)) + 1);
}

}  // namespace
