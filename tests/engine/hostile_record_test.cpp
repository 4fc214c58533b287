// A record or an input that holds anything: each field is taken as the
// nearest value the controls or the factory bank produce, the output stays
// finite, and a poisoned channel starts afresh.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "instance/block_protocol.h"
#include "engine/block_path.h"
#include "engine/coefficients.h"
#include "engine/output_guard.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// "R1 PLATE 1" with one field (index 0..68) set on both channels.
PresetRecord PlateWith(int field, float value) {
    PresetRecord record = FactoryRecord(1);
    SetChannelParam(&record.left, field, value);
    SetChannelParam(&record.right, field, value);
    return record;
}

enum { kRefFeedback1 = 13, kDecayFeedback = 34 };

// The records a damaged project brought: each once gave NaN or infinite output
// that never came back.
struct HostileCase {
    const char* what;
    int field;
    float value;
};
const HostileCase kHostileCases[] = {
    {"decay feedback 1.5", kDecayFeedback, 1.5f},   {"decay feedback NaN", kDecayFeedback, kNaN},
    {"decay feedback +inf", kDecayFeedback, kInf},  {"REF 1 feedback NaN", kRefFeedback1, kNaN},
    {"decay feedback 1e30", kDecayFeedback, 1e30f}, {"REF 1 feedback -3", kRefFeedback1, -3.0f},
};

// Renders `in` on both channels in blocks of 512, replacing.
void RenderBlocks(Engine** engine, const std::vector<float>& in, std::vector<float>* outL, std::vector<float>* outR) {
    outL->assign(in.size(), 0.0f);
    outR->assign(in.size(), 0.0f);
    for (size_t at = 0; at < in.size(); at += 512) {
        int n = static_cast<int>(std::min<size_t>(512, in.size() - at));
        ProcessReplace(engine, in.data() + at, in.data() + at, outL->data() + at, outR->data() + at, n);
    }
}

size_t CountNotFinite(const std::vector<float>& samples) {
    size_t count = 0;
    for (float x : samples) count += std::isfinite(x) ? 0 : 1;
    return count;
}

// An impulse, then noise, then silence for the tail.
std::vector<float> DemoInput() {
    std::vector<float> in = Noise(3 * 44100, 31);
    in[0] = 1.0f;
    std::fill(in.begin() + 44100, in.end(), 0.0f);
    std::fill(in.begin() + 1, in.begin() + 4410, 0.0f);
    return in;
}

// Each field is taken as the nearest value its controls or the factory bank
// can produce; a gain that is not a finite number counts as 0. One value in
// every gain field of the right channel at a time; the columns are fields of
// different ranges.
TEST(HostileRecord, GainsAreTakenAsTheNearestProducibleValue) {
    const float kDenormal = 1e-40f;
    struct Case {
        float value;
        // REF 1 and decay comb (knobs), REF 4 to 10 feedback, their Freq. Resp.,
        // colour coefficient, diffuser gain, damping, dry and wet level, the two
        // direct weights
        float knob, lateFeedback, lateFreqResp, colorCoef, diffuseGain, damping, level, colorDirect, earlyDirect;
    };
    const Case cases[] = {
        {kNaN, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {kInf, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {-kInf, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1e30f, 0.99f, 0.95f, 0.87f, 0.98f, 0.8f, 2.5f, 1.9952623f, 0, 0},
        {-1e30f, -0.99f, 0, 0, -0.98f, 0, -0.2f, -1.9952623f, -1.0f, -6.0f},
        {1.5f, 0.99f, 0.95f, 0.87f, 0.98f, 0.8f, 1.5f, 1.5f, 0, 0},
        {-3.0f, -0.99f, 0, 0, -0.98f, 0, -0.2f, -1.9952623f, -1.0f, -3.0f},
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0},
        {-0.1f, -0.1f, 0, 0, -0.1f, 0, -0.1f, -0.1f, -0.1f, -0.1f},
        {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f},
        {kDenormal, kDenormal, kDenormal, kDenormal, kDenormal, kDenormal, kDenormal, kDenormal, 0, 0},
        {-kDenormal, -kDenormal, 0, 0, -kDenormal, 0, -kDenormal, -kDenormal, -kDenormal, -kDenormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        BareEngine engine;
        PresetRecord record = FactoryRecord(1);
        ChannelParams& p = record.right;
        p.colorCoef = p.decayFeedback = p.decayFreqResp = c.value;
        for (int i = 0; i < 10; ++i) p.refFeedback[i] = p.refFreqResp[i] = c.value;
        for (int i = 0; i < 4; ++i) p.diffuseGain[i] = p.diffuseDamp[i] = c.value;
        p.dryLevel = p.wetLevel = p.colorDirect = p.earlyDirect = c.value;
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);

        const ChannelState& ch = engine->channel[1];
        for (const DelayLine* comb : {&ch.refComb[0], &ch.refComb[2], &ch.decayComb}) {
            EXPECT_EQ(comb->gain, c.knob + 1e-30f);
            EXPECT_EQ(comb->coef, c.knob + 1e-30f);
            EXPECT_EQ(comb->norm, 1.0f - GuardedMagnitude(c.knob));
        }
        for (const DelayLine* comb : {&ch.refComb[3], &ch.refComb[9]}) {
            EXPECT_EQ(comb->gain, c.lateFeedback + 1e-30f);
            EXPECT_EQ(comb->coef, c.lateFreqResp + 1e-30f);
            EXPECT_EQ(comb->norm, 1.0f - GuardedMagnitude(c.lateFreqResp));
        }
        EXPECT_EQ(ch.colorLine.gain, c.colorCoef + 1e-30f);
        EXPECT_EQ(ch.colorLine.coef, 1.0f - GuardedMagnitude(c.colorCoef));
        for (const DelayLine& stage : ch.diffuser) {
            EXPECT_EQ(Bits(stage.gain), Bits(c.diffuseGain));  // +0.0: the diffuser is off
            EXPECT_EQ(stage.coef, c.damping + 1e-30f);
            EXPECT_EQ(stage.norm, 1.0f / (1.0f + GuardedMagnitude(c.damping)));
        }
        EXPECT_EQ(ch.dryGain, c.level + 1e-30f);
        EXPECT_EQ(ch.wetGain, c.level * 0.025f + 1e-30f);  // the plate's wet trim
        EXPECT_EQ(ch.colorDirectGain, c.colorDirect + 1e-30f);
        EXPECT_EQ(ch.earlyDirectGain, c.earlyDirect + 1e-30f);
        // The record itself is kept as it came.
        PresetRecord back;
        CopyOutRecord(engine.engine, &back);
        EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
    }
}

TEST(HostileRecord, TheWetGainIsAProductOfHeldFields) {
    BareEngine engine;
    PresetRecord record = FactoryRecord(1);
    record.left.wetLevel = 1e30f;
    record.left.wetTrim = 1e6f;
    record.right.wetLevel = -1e30f;
    record.right.wetTrim = -3.0f;  // below the factory's trims: no wet at all
    CopyInRecord(engine.engine, &record);
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    EXPECT_EQ(engine->channel[0].wetGain, 1.9952623f * 0.055f + 1e-30f);
    EXPECT_EQ(engine->channel[1].wetGain, -1.9952623f * 0.0f + 1e-30f);
}

TEST(HostileRecord, TheDamagedProjectsRecordsRenderFinite) {
    const std::vector<float> in = DemoInput();
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.what);
        BareEngine engine;
        PresetRecord record = PlateWith(c.field, c.value);
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        Clear(engine.engine);
        std::vector<float> outL, outR;
        RenderBlocks(&engine.engine, in, &outL, &outR);
        EXPECT_EQ(CountNotFinite(outL), 0u);
        EXPECT_EQ(CountNotFinite(outR), 0u);
        // The dry path plays as with the sane preset, and so does a reverb
        // tail once the input has stopped.
        EXPECT_NEAR(outL[0], 0.70794576f, 0.05f);
        float tail = 0.0f;
        for (size_t j = 44100 + 2205; j < 44100 + 22050; ++j) tail = std::max(tail, std::fabs(outR[j]));
        EXPECT_GT(tail, 1e-4f);
        PresetRecord back;
        CopyOutRecord(engine.engine, &back);
        EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
    }
}

TEST(HostileRecord, ASaneRecordAfterAHostileOneSoundsAsOnAFreshReverb) {
    const PresetRecord plate = FactoryRecord(1);
    const std::vector<float> loud = Noise(44100, 41);
    const std::vector<float> after = DemoInput();
    BareEngine fresh;
    CopyInRecord(fresh.engine, &plate);
    ASSERT_EQ(Configure(fresh.engine, 44100.0f, 2), 1);
    Clear(fresh.engine);
    std::vector<float> expectedL, expectedR;
    RenderBlocks(&fresh.engine, after, &expectedL, &expectedR);

    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.what);
        BareEngine engine;
        PresetRecord hostile = PlateWith(c.field, c.value);
        CopyInRecord(engine.engine, &hostile);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        Clear(engine.engine);
        std::vector<float> outL, outR;
        RenderBlocks(&engine.engine, loud, &outL, &outR);
        CopyInRecord(engine.engine, &plate);
        RenderBlocks(&engine.engine, after, &outL, &outR);
        EXPECT_EQ(CountNotFinite(outL) + CountNotFinite(outR), 0u);
        // Once the hostile tail has died away, the plate plays as it always does.
        for (size_t j = 2 * 44100; j < after.size(); ++j) {
            ASSERT_NEAR(outL[j], expectedL[j], 1e-6f) << j;
            ASSERT_NEAR(outR[j], expectedR[j], 1e-6f) << j;
        }
    }
}

TEST(OutputGuard, FindsEveryNonFiniteSampleWhereverItIs) {
    // Every alignment of the buffer and every place of the bad sample: the
    // unaligned head, the vector body, the tail, on both sides of the
    // shortest block that is summed (64).
    alignas(16) float buffer[300];
    for (int offset = 0; offset < 4; ++offset)
        for (int count : {0, 1, 3, 16, 31, 32, 33, 63, 64, 65, 100, 257}) {
            float* samples = buffer + offset;
            for (int j = 0; j < count; ++j) samples[j] = (j % 7 - 3) * 0.3f;
            ASSERT_EQ(SamplesAreFinite(samples, count), 1) << offset << " " << count;
            for (int bad = 0; bad < count; ++bad)
                for (float value : {kNaN, kInf, -kInf}) {
                    float kept = samples[bad];
                    samples[bad] = value;
                    ASSERT_EQ(SamplesAreFinite(samples, count), 0) << offset << " " << count << " " << bad;
                    samples[bad] = kept;
                }
        }
    // The largest finite values pass, one at a time; a block of them is broken.
    float huge[64];
    std::fill(huge, huge + 64, 0.0f);
    huge[5] = std::numeric_limits<float>::max();
    huge[40] = -std::numeric_limits<float>::max();
    EXPECT_EQ(SamplesAreFinite(huge, 64), 1);
}

// A block of noise with one bad sample in the middle, after a second of
// noise: the block is written with its dry path alone and the reverb starts
// afresh from the next block on.
TEST(OutputGuard, ABadInputSampleSilencesTheWetPartAndTheReverbStartsAfresh) {
    const PresetRecord plate = FactoryRecord(1);
    const float dry = 0.70794576f + 1e-30f;
    enum Mode { kReplace, kAccumulate, kReplaceInPlace };
    for (Mode mode : {kReplace, kAccumulate, kReplaceInPlace})
        for (float bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(testing::Message() << bad << " mode " << mode);
            BareEngine engine;
            CopyInRecord(engine.engine, &plate);
            ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
            Clear(engine.engine);
            std::vector<float> warm = Noise(44100, 5), warmL, warmR;
            RenderBlocks(&engine.engine, warm, &warmL, &warmR);

            std::vector<float> in = Noise(1500, 6), outL(1500, 0.25f), outR(1500, 0.25f);
            in[1200] = bad;
            if (mode == kAccumulate) {
                ProcessAccumulate(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 1500);
            } else if (mode == kReplace) {
                ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 1500);
            } else {
                outL = outR = in;
                ProcessReplace(&engine.engine, outL.data(), outR.data(), outL.data(), outR.data(), 1500);
            }
            // Accumulating and in-place calls are checked in pieces of 1024
            // samples: the first piece keeps its reverb.
            for (int j = mode == kReplace ? 0 : 1024; j < 1500; ++j) {
                float expected = (mode == kAccumulate ? 0.25f : 0.0f) + (j == 1200 ? 0.0f : (in[j] + 1e-30f) * dry);
                ASSERT_EQ(outL[j], expected) << j;
                ASSERT_EQ(outR[j], expected) << j;
            }

            BareEngine fresh;
            CopyInRecord(fresh.engine, &plate);
            ASSERT_EQ(Configure(fresh.engine, 44100.0f, 2), 1);
            Clear(fresh.engine);
            std::vector<float> next = DemoInput(), gotL, gotR, expectedL, expectedR;
            RenderBlocks(&engine.engine, next, &gotL, &gotR);
            RenderBlocks(&fresh.engine, next, &expectedL, &expectedR);
            for (size_t j = 0; j < next.size(); ++j) {
                ASSERT_EQ(Bits(gotL[j]), Bits(expectedL[j])) << j;
                ASSERT_EQ(Bits(gotR[j]), Bits(expectedR[j])) << j;
            }
        }
}

// The check is made as each sample is written, in groups of samples and
// one by one after the last whole group: a bad sample at either end of a
// short or a long block, on both paths, with both channels, the left one
// alone, and right after a record change (the ramp), leaves the block with
// its dry path alone (0 where the sample was) and the other channel's block
// untouched by it.
TEST(OutputGuard, ABadSampleAnywhereInTheBlockIsCaught) {
    const PresetRecord plate = FactoryRecord(1);
    const float dry = 0.70794576f + 1e-30f;
    enum Call { kBoth, kLeftOnly, kAfterRecordChange };
    const int restore = ActiveBlockPath();
    for (int path : {kBaselinePath, kAvx2Path}) {
        if (!SelectBlockPath(path)) continue;
        for (int frames : {13, 16, 1500})
            for (int at : {0, frames - 1})
                for (Call call : {kBoth, kLeftOnly, kAfterRecordChange}) {
                    SCOPED_TRACE(testing::Message() << "path " << path << " frames " << frames << " at " << at
                                                    << " call " << call);
                    BareEngine engine;
                    CopyInRecord(engine.engine, &plate);
                    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
                    Clear(engine.engine);
                    std::vector<float> warm = Noise(4410, 5), warmL, warmR;
                    RenderBlocks(&engine.engine, warm, &warmL, &warmR);
                    if (call == kAfterRecordChange) CopyInRecord(engine.engine, &plate);

                    std::vector<float> inL = Noise(frames, 6), inR = Noise(frames, 7);
                    std::vector<float> outL(frames, 0.25f), outR(frames, 0.25f);
                    inL[at] = kNaN;
                    ProcessReplace(&engine.engine, inL.data(), call == kLeftOnly ? nullptr : inR.data(), outL.data(),
                                   outR.data(), frames);
                    for (int j = 0; j < frames; ++j) {
                        // (a record change ramps the dry gain from itself to itself)
                        ASSERT_EQ(outL[j], j == at ? 0.0f : (inL[j] + 1e-30f) * dry) << j;
                        if (call == kLeftOnly) ASSERT_EQ(outR[j], 0.25f) << j;
                        else ASSERT_TRUE(std::isfinite(outR[j]) && outR[j] != (inR[j] + 1e-30f) * dry) << j;
                    }
                }
    }
    SelectBlockPath(restore);
}

TEST(OutputGuard, FiniteInputOfAbsurdSizeGivesFiniteOutput) {
    // Samples near the float range overflow the network (and, at the
    // record's dry level held at +6 dB, the dry path); what comes out stays finite,
    // and ordinary input after them plays ordinary sound.
    PresetRecord record = FactoryRecord(1);
    record.left.dryLevel = 1e10f;  // held at +6 dB
    for (float huge : {3e38f, -3.4e38f, 1e37f}) {
        SCOPED_TRACE(huge);
        BareEngine engine;
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        Clear(engine.engine);
        std::vector<float> in(4 * 44100, huge), outL, outR;
        for (size_t j = 44100; j < in.size(); ++j) in[j] = 0.0f;
        for (size_t j = 2 * 44100; j < in.size(); j += 100) in[j] = 0.5f;
        RenderBlocks(&engine.engine, in, &outL, &outR);
        EXPECT_EQ(CountNotFinite(outL) + CountNotFinite(outR), 0u);
        for (size_t j = 3 * 44100; j < in.size(); ++j) {
            ASSERT_LT(std::fabs(outL[j]), 60.0f) << j;
            ASSERT_LT(std::fabs(outR[j]), 2.0f) << j;
        }
    }
}

}  // namespace
