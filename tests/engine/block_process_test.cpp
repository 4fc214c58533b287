// The block process against the per-tick model, and its framing, ramp,
// modes and the calls that write nothing.
#include <gtest/gtest.h>
#include <limits>
#include "instance/block_protocol.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/reference_reverb.h"

using namespace testing_engine;

namespace {

// Renders through the block process and through the model in the same call
// sizes, with a record change at `changeAt` calls, and compares every sample.
// `total` defaults to a length over which every one-second line wraps.
void CompareWithModel(const PresetRecord& first, const PresetRecord& second, float rate, bool accumulate,
                      int total = 2 * 44100 + 30000) {
    const int callSizes[] = {1, 7, 30, 48, 49, 100, 333, 512, 1023, 2, 3, 4096, 5, 777};
    std::vector<float> inL = Noise(total, 11), inR = Noise(total, 12);
    inL[0] = inR[10] = 1.0f;  // impulses through a cleared reverb
    std::vector<float> outL = Noise(total, 13, 0.25f), outR = Noise(total, 14, 0.25f);
    std::vector<float> modelL = outL, modelR = outR;

    BareEngine engine;
    CopyInRecord(engine.engine, &first);
    ASSERT_EQ(Configure(engine.engine, rate, 2), 1);
    Clear(engine.engine);
    reference::Reverb model;
    reference::Configure(model, rate, first);
    reference::Clear(model);

    int done = 0;
    for (int call = 0; done < total; ++call) {
        int n = std::min(callSizes[call % 14], total - done);
        if (call == 20) {
            CopyInRecord(engine.engine, &second);
            reference::SetRecord(model, second);
        }
        auto run = accumulate ? ProcessAccumulate : ProcessReplace;
        run(&engine.engine, inL.data() + done, inR.data() + done, outL.data() + done, outR.data() + done, n);
        reference::Process(model, inL.data() + done, inR.data() + done, modelL.data() + done, modelR.data() + done, n,
                           accumulate);
        done += n;
    }
    for (int j = 0; j < total; ++j) {
        ASSERT_EQ(Bits(outL[j]), Bits(modelL[j])) << "left sample " << j << ": " << outL[j] << " vs " << modelL[j];
        ASSERT_EQ(Bits(outR[j]), Bits(modelR[j])) << "right sample " << j << ": " << outR[j] << " vs " << modelR[j];
    }
}

TEST(BlockProcess, MatchesTheModelForTheFirstFactoryPreset) {
    for (int path : RunnablePaths()) {
        SCOPED_TRACE(PathName(path));
        ScopedPath chosen(path);
        CompareWithModel(FactoryRecord(1), RandomRecord(7), 44100.0f, false);
    }
}

TEST(BlockProcess, MatchesTheModelForEveryFactoryPreset) {
    // Each preset, then the next one (a record change with its ramp).
    for (int path : RunnablePaths()) {
        ScopedPath chosen(path);
        for (int number = 1; number <= kFactoryPresetCount; ++number) {
            SCOPED_TRACE(testing::Message() << PathName(path) << ", preset " << number);
            CompareWithModel(FactoryRecord(number), FactoryRecord(number % kFactoryPresetCount + 1), 44100.0f,
                             number % 2 == 0, 44100 + 5000);
        }
    }
}

TEST(BlockProcess, MatchesTheModelForRandomRecords) {
    PresetRecord special = RandomRecord(21);
    // Short delays (shorter than a run of ticks), a diffuser without delay,
    // one switched off and one with a negative-zero gain. The right decay
    // comb, one sample long, reaches the end of its line (a sample shorter
    // than the left one's) in the middle of a run.
    special.left.refDelay[1] = 0.0003f;
    special.left.decayDelay = 0.0f;
    special.right.decayDelay = 0.0f;
    special.left.colorDelay = 1.0f;
    special.left.diffuseDelay[0] = 0.00001f;
    special.left.diffuseGain[1] = 0.0f;
    special.left.diffuseGain[2] = -0.0f;
    special.right.preDelay = 0.0f;
    special.right.refDelay[5] = 0.0f;
    special.right.diffuseDelay[3] = 0.0015f;
    for (int path : RunnablePaths()) {
        SCOPED_TRACE(PathName(path));
        ScopedPath chosen(path);
        CompareWithModel(RandomRecord(3), special, 44100.0f, false);
        CompareWithModel(special, RandomRecord(5), 48000.0f, true);
    }
    // Both pre-delays a few samples short of their lines' length, so that a
    // run's input cannot go straight into them, and both colour filters one
    // sample long: the two channels' colour filters step side by side on
    // their own.
    PresetRecord longPreDelay = RandomRecord(9);
    for (ChannelParams* p : {&longPreDelay.left, &longPreDelay.right}) {
        p->preDelay = 0.99995f;
        p->colorDelay = 1.0f;
    }
    for (int path : RunnablePaths()) {
        SCOPED_TRACE(PathName(path));
        ScopedPath chosen(path);
        CompareWithModel(longPreDelay, longPreDelay, 44100.0f, false);
        CompareWithModel(longPreDelay, RandomRecord(11), 48000.0f, true);
    }
}

// Both channels with the same one to four diffusers (the others switched
// off), so that one loop runs the diffusers of both: with the chains of
// earlier stages carried in their lane groups, without them (first-tier
// delays shorter than a run, a one-sample decay comb), and with more such
// chains than half a vector of eight lanes holds (a second-tier comb too
// short for its tier to step its own chains).
TEST(BlockProcess, MatchesTheModelWithOneToFourDiffusersInBothChannels) {
    struct Case {
        int diffusers;
        bool shortFirstTier, shortSecondTierComb;
    };
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false},
                          {4, true, false},  {1, false, true},  {2, true, true}};
    for (int path : RunnablePaths()) {
        ScopedPath chosen(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << PathName(path) << ", " << c.diffusers << " diffusers"
                                            << (c.shortFirstTier ? ", short first tier" : "")
                                            << (c.shortSecondTierComb ? ", a short second-tier comb" : ""));
            PresetRecord record = RandomRecord(61);
            for (ChannelParams* p : {&record.left, &record.right}) {
                for (int k = 0; k < 4; ++k) {
                    p->diffuseDelay[k] = 0.01f + 0.007f * static_cast<float>(k);
                    if (k >= c.diffusers) p->diffuseGain[k] = 0.0f;
                }
                if (c.shortFirstTier) {
                    for (int k = 0; k < 3; ++k) p->refDelay[k] = 0.0004f;
                    p->decayDelay = 0.0f;
                }
                if (c.shortSecondTierComb) p->refDelay[4] = 0.0001f;
            }
            CompareWithModel(record, record, 48000.0f, false);
        }
    }
}

// Both channels run in lockstep unless the buffers ask for one channel
// after the other (an output that is the other channel's input or output,
// one channel in place and the other not) or their phases differ (calls
// without a right channel): every layout gives what the model gives when it
// runs the left channel, then the right one, on the same buffers.
TEST(BlockProcess, EveryBufferLayoutMatchesTheModel) {
    struct Layout {
        const char* name;
        int inL, inR, outL, outR;  // buffers 0 and 1 start as input, 2 and 3 as earlier output
        bool rightMissingSometimes;
    };
    const Layout layouts[] = {
        {"separate", 0, 1, 2, 3, false},
        {"both in place", 0, 1, 0, 1, false},
        {"left in place only", 0, 1, 0, 3, false},
        {"left output is the right input", 0, 1, 1, 3, false},
        {"right output is the left input", 0, 1, 2, 0, false},
        {"in place, swapped", 0, 1, 1, 0, false},
        {"one output for both", 0, 1, 2, 2, false},
        {"one input for both", 0, 0, 2, 3, false},
        {"right missing in some calls", 0, 1, 2, 3, true},
    };
    const int callSizes[] = {1, 7, 30, 48, 333, 512, 4096, 5, 2, 64};
    const int total = 20000;
    for (int path : RunnablePaths()) {
        ScopedPath chosen(path);
        for (bool accumulate : {false, true}) {
            for (const Layout& layout : layouts) {
                SCOPED_TRACE(testing::Message() << PathName(path) << (accumulate ? ", accumulate, " : ", replace, ")
                                                << layout.name);
                std::vector<float> buffers[4] = {Noise(total, 31), Noise(total, 32), Noise(total, 33, 0.25f),
                                                 Noise(total, 34, 0.25f)};
                std::vector<float> model[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
                BareEngine engine;
                // The wet path heard from the first calls. The first record
                // has one-sample colour filters and decay combs (the decay
                // lines, a sample apart in length, wrap at different ticks)
                // and a left pre-delay of 0 (each tick reads its own input).
                PresetRecord first = RandomRecord(41), second = RandomRecord(42);
                first.left.preDelay = 0.0f;
                first.right.preDelay = 0.002f;
                first.left.colorDelay = first.right.colorDelay = 1.0f;
                first.left.decayDelay = first.right.decayDelay = 0.0f;
                second.left.preDelay = 0.003f;
                CopyInRecord(engine.engine, &first);
                ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
                Clear(engine.engine);
                reference::Reverb reverb;
                reference::Configure(reverb, 44100.0f, first);
                reference::Clear(reverb);
                int done = 0;
                for (int call = 0; done < total; ++call) {
                    const int n = std::min(callSizes[call % 10], total - done);
                    if (call == 12) {
                        CopyInRecord(engine.engine, &second);
                        reference::SetRecord(reverb, second);
                    }
                    const bool right = !(layout.rightMissingSometimes && call % 3 == 0);
                    auto at = [done](std::vector<float>* b, int i) { return b[i].data() + done; };
                    (accumulate ? ProcessAccumulate : ProcessReplace)(
                        &engine.engine, at(buffers, layout.inL), right ? at(buffers, layout.inR) : nullptr,
                        at(buffers, layout.outL), at(buffers, layout.outR), n);
                    reference::Process(reverb, at(model, layout.inL), right ? at(model, layout.inR) : nullptr,
                                       at(model, layout.outL), at(model, layout.outR), n, accumulate);
                    done += n;
                }
                for (int b = 0; b < 4; ++b)
                    for (int j = 0; j < total; ++j)
                        ASSERT_EQ(Bits(buffers[b][j]), Bits(model[b][j])) << "buffer " << b << ", sample " << j;
            }
        }
    }
}

// Output of ProcessReplace for a list of call sizes on a fresh, cleared
// reverb with record r and input `in` (both channels).
std::vector<float> Render(const PresetRecord& record, const std::vector<float>& in, const std::vector<int>& calls) {
    BareEngine engine;
    CopyInRecord(engine.engine, &record);
    Configure(engine.engine, 44100.0f, 2);
    Clear(engine.engine);
    std::vector<float> outL(in.size()), outR(in.size());
    size_t done = 0;
    for (int n : calls) {
        ProcessReplace(&engine.engine, in.data() + done, in.data() + done, outL.data() + done, outR.data() + done, n);
        done += static_cast<size_t>(n);
    }
    outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

TEST(BlockProcess, SplittingABlockChangesNothing) {
    std::vector<float> in = Noise(3000, 17);
    PresetRecord record = FactoryRecord(1);
    std::vector<float> whole = Render(record, in, {3000});
    for (int k : {1, 2, 47, 48, 49, 1001, 2999}) {
        // The first call after Clear ramps; the split must keep the ramp too.
        EXPECT_EQ(Render(record, in, {k, 3000 - k}), whole) << k;
    }
}

// The plan the block process keeps in each channel from call to call (and
// the room it keeps before the nearest line end) against one made afresh for
// every call: the same samples through changes of call size, of record, of
// rate and of code path, a clear, and a block whose non-finite input makes
// the output check silence the channel.
TEST(BlockProcess, KeptPlanGivesTheSamplesOfAFreshOne) {
    // Five calls of each size, so that a plan kept across each event is used.
    const int callSizes[] = {16, 512, 63, 700, 9, 4096, 1, 64};
    const std::vector<int> paths = RunnablePaths();
    BareEngine kept, fresh;
    for (Engine* engine : {kept.engine, fresh.engine}) {
        PresetRecord record = FactoryRecord(1);
        CopyInRecord(engine, &record);
        ASSERT_EQ(Configure(engine, 44100.0f, 2), 1);
    }
    ScopedPath chosen(paths[0]);
    for (int call = 0; call < 120; ++call) {
        SCOPED_TRACE(call);
        const int n = callSizes[(call / 5) % 8];
        std::vector<float> inL = Noise(n, 100 + call), inR = Noise(n, 200 + call);
        if (call == 72) inR[n / 2] = std::numeric_limits<float>::quiet_NaN();
        if (call == 62) SelectBlockPath(paths.back());
        std::vector<float> out[2][2];
        int slot = 0;
        for (Engine* engine : {kept.engine, fresh.engine}) {
            if (call == 12 || call == 82) {
                PresetRecord record = FactoryRecord(call == 12 ? 61 : 30);
                CopyInRecord(engine, &record);
            }
            if (call == 22 || call == 92) Clear(engine);
            if (call == 32 || call == 42 || call == 102) {
                ASSERT_EQ(Configure(engine, call == 32 ? 48000.0f : 44100.0f, 2), 1);
            }
            if (engine == fresh.engine)
                for (ChannelState& channel : engine->channel) ForgetNetworkPlan(&channel);
            out[slot][0].assign(n, 0.0f);
            out[slot][1].assign(n, 0.0f);
            ProcessReplace(&engine, inL.data(), inR.data(), out[slot][0].data(), out[slot][1].data(), n);
            ++slot;
        }
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < n; ++j) ASSERT_EQ(Bits(out[0][c][j]), Bits(out[1][c][j])) << c << " " << j;
    }
}

TEST(BlockProcess, RampSpreadsAChangeOverTheFirst48Samples) {
    // Wet path silent, so the output is the dry gain times the input.
    PresetRecord before = QuietNetworkRecord();
    before.left.wetLevel = before.right.wetLevel = 0.0f;
    before.left.dryLevel = 0.5f;
    PresetRecord after = before;
    after.left.dryLevel = 1.5f;
    const float o = 0.5f + 1e-30f, w = 1.5f + 1e-30f;
    const float step = (w - o) * 0.020833334f;

    struct Case {
        std::vector<int> calls;
    };
    const Case cases[] = {{{30, 20}}, {{100}}, {{48, 1}}, {{1, 1}}};
    for (const Case& c : cases) {
        BareEngine engine;
        CopyInRecord(engine.engine, &before);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        std::vector<float> in(200, 1.0f), out(200, 9.0f);
        ProcessReplace(&engine.engine, in.data(), nullptr, out.data(), nullptr, 10);  // no ramp after Configure
        for (int j = 0; j < 10; ++j) ASSERT_EQ(out[j], o) << j;
        CopyInRecord(engine.engine, &after);
        int done = 0;
        for (size_t call = 0; call < c.calls.size(); ++call) {
            int n = c.calls[call];
            ProcessReplace(&engine.engine, in.data(), nullptr, out.data(), nullptr, n);
            for (int j = 0; j < n; ++j) {
                float expected = (call == 0 && j < 48) ? o + static_cast<float>(j + 1) * step : w;
                ASSERT_EQ(out[j], expected) << "call " << call << " sample " << j;
            }
            done += n;
        }
    }
}

TEST(BlockProcess, ConstantInputSettlesAtDryPlusTwentyFourTimesWet) {
    PresetRecord record = QuietNetworkRecord();
    record.left.dryLevel = 0.25f;
    record.left.wetLevel = 0.5f;  // wet gain 0.0125
    BareEngine engine;
    CopyInRecord(engine.engine, &record);
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    Clear(engine.engine);
    std::vector<float> in(2000, 0.8f), out(2000);
    ProcessReplace(&engine.engine, in.data(), nullptr, out.data(), nullptr, 2000);
    EXPECT_NEAR(out[1999], 0.25f * 0.8f + 0.0125f * 24.0f * 0.8f, 1e-6f);
}

TEST(BlockProcess, ImpulseReachesTheNetworkThroughTheSmoother) {
    // Network output 24 v, wet gain 0.05, no dry path: the output smoother's
    // input is 1.2 v held for two samples, v being 0.5, 0.125, 0.03125, ...
    PresetRecord record = QuietNetworkRecord();
    record.left.dryLevel = 0.0f;
    record.left.wetLevel = 1.0f;
    record.left.wetTrim = 0.05f;
    BareEngine engine;
    CopyInRecord(engine.engine, &record);
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    Clear(engine.engine);
    std::vector<float> in(8, 0.0f), out(8);
    in[0] = 1.0f;
    ProcessReplace(&engine.engine, in.data(), nullptr, out.data(), nullptr, 8);
    float outSmooth = 0.0f, v = 0.5f;
    for (int j = 0; j < 8; ++j) {
        if (j % 2 == 0 && j > 0) v *= 0.25f;
        outSmooth = 1.2f * v + 0.5f * outSmooth;
        EXPECT_NEAR(out[j], 0.5f * outSmooth, 1e-5f) << j;
    }
}

TEST(BlockProcess, AccumulateAddsAndReplaceOverwrites) {
    for (bool accumulate : {true, false}) {
        SCOPED_TRACE(accumulate);
        BareEngine engine;
        PresetRecord record = FactoryRecord(1);
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        Clear(engine.engine);
        std::vector<float> silence(1000, 0.0f), outL(1000, 0.25f), outR(1000, 0.25f);
        (accumulate ? ProcessAccumulate : ProcessReplace)(&engine.engine, silence.data(), silence.data(), outL.data(),
                                                          outR.data(), 1000);
        for (int j = 0; j < 1000; ++j) {
            float expected = accumulate ? 0.25f : 0.0f;
            ASSERT_NEAR(outL[j], expected, 1e-25f) << j;
            ASSERT_NEAR(outR[j], expected, 1e-25f) << j;
        }
    }
}

TEST(BlockProcess, CallsThatWriteNothing) {
    enum What { kOffSwitch, kNoFrames, kNegativeFrames, kEmptySlot, kAlreadyProcessing };
    for (What what : {kOffSwitch, kNoFrames, kNegativeFrames, kEmptySlot, kAlreadyProcessing}) {
        for (bool accumulate : {true, false}) {
            SCOPED_TRACE(testing::Message() << "case " << what << (accumulate ? " accumulate" : " replace"));
            BareEngine engine;
            PresetRecord record = FactoryRecord(1);
            CopyInRecord(engine.engine, &record);
            ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
            std::vector<float> in = Noise(512, 2), outL(512, 3.0f), outR(512, 4.0f);
            ProcessReplace(&engine.engine, in.data(), in.data(), outL.data(), outR.data(), 512);
            ChannelState before[2] = {engine->channel[0], engine->channel[1]};
            std::fill(outL.begin(), outL.end(), 3.0f);
            std::fill(outR.begin(), outR.end(), 4.0f);

            Engine* none = nullptr;
            Engine** slot = what == kEmptySlot ? &none : &engine.engine;
            int frames = what == kNoFrames ? 0 : what == kNegativeFrames ? -5 : 512;
            if (what == kOffSwitch) SetOffSwitch(engine.engine, 1);
            if (what == kAlreadyProcessing) engine->processing = 1;
            (accumulate ? ProcessAccumulate : ProcessReplace)(slot, in.data(), in.data(), outL.data(), outR.data(),
                                                              frames);
            for (int j = 0; j < 512; ++j) {
                ASSERT_EQ(outL[j], 3.0f) << j;
                ASSERT_EQ(outR[j], 4.0f) << j;
            }
            EXPECT_EQ(std::memcmp(before, engine->channel, sizeof before), 0);
            EXPECT_EQ(engine->processing, what == kAlreadyProcessing ? 1 : 0);
            engine->processing = 0;
        }
    }
}

TEST(BlockProcess, MissingRightInputLeavesTheRightAlone) {
    BareEngine engine;
    PresetRecord record = FactoryRecord(1);
    CopyInRecord(engine.engine, &record);
    ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
    ChannelState right = engine->channel[1];
    std::vector<float> in = Noise(700, 8), outL(700, 0.0f), outR(700, 5.0f);
    ProcessAccumulate(&engine.engine, in.data(), nullptr, outL.data(), outR.data(), 700);
    for (float x : outR) ASSERT_EQ(x, 5.0f);
    EXPECT_EQ(std::memcmp(&right, &engine->channel[1], sizeof right), 0);
    EXPECT_NE(outL[100], 0.0f);
}

}  // namespace
