// The reverb network: impulse responses of the whole network and of its
// stages.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/coefficients.h"
#include "engine/network.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

// Feeds a unit impulse or a constant into the whole network, or into a single stage, and compares
// the output with values worked out by hand. For the whole network, a record is copied into an
// engine and configured, then the input is cut into runs, with the multipliers taken afresh from
// the channel for each run. Single stages run on a line set up by hand, without an engine. Line
// positions carry over from one run to the next.
RampedStages<StoredMultipliers> Stored(const ChannelState& ch) {
    return RampedStages<StoredMultipliers>{StoredMultipliers::Colour(ch.colorLine),
                                           {StoredMultipliers(ch.refComb[0]), StoredMultipliers(ch.refComb[1]),
                                            StoredMultipliers(ch.refComb[2])},
                                           StoredMultipliers(ch.decayComb)};
}

// Runs the network over `ticks` ticks in runs of `run`, wrapping positions
// between runs the way the block process does.
std::vector<float> RunTicks(ChannelState* ch, const std::vector<float>& v, int run) {
    std::vector<float> y(v.size());
    for (size_t done = 0; done < v.size();) {
        int room = run;
        for (int i = 0; i < kChannelLines; ++i) {
            DelayLine* line = ChannelLine(ch, i);
            // Positions wrap only between runs, so a run stops at the nearest line end: with 10
            // samples left, a run of 64 becomes 10 ticks. Positions must be below the end on
            // entry, or room would be 0 and the loop would not advance.
            room = std::min<int>(room, static_cast<int>(line->end - line->readPos));
            room = std::min<int>(room, static_cast<int>(line->end - line->writePos));
        }
        int ticks = std::min<int>(room, static_cast<int>(v.size() - done));
        RunNetwork(ch, Stored(*ch), v.data() + done, y.data() + done, ticks);
        for (int i = 0; i < kChannelLines; ++i) {
            DelayLine* line = ChannelLine(ch, i);
            if (line->readPos == line->end) line->readPos = line->start;
            if (line->writePos == line->end) line->writePos = line->start;
        }
        done += ticks;
    }
    return y;
}

TEST(Network, QuietSettingsGiveTheSumOfTheCombPaths) {
    struct Case {
        float earlyDirect;
        float preDelay;  // seconds at 22050 Hz half rate
        // The delay in whole ticks: 100.5 is cut to 100, and the half tick keeps float rounding
        // from giving 99.
        int preDelayTicks;
        float peak;
    };
    // col = 1, each first-tier comb 1, E = 3, each second-tier comb 3:
    // D = 3 + 21 + earlyDirect x 3.
    const Case cases[] = {{0.0f, 0.0f, 0, 24.0f}, {-1.0f, 0.0f, 0, 21.0f}, {0.0f, 100.5f / 22050.0f, 100, 24.0f},
                          {-1.0f, 37.5f / 22050.0f, 37, 21.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "earlyDirect " << c.earlyDirect << ", pre-delay " << c.preDelayTicks);
        BareEngine engine;
        PresetRecord record = QuietNetworkRecord();
        record.left.earlyDirect = c.earlyDirect;
        record.left.preDelay = c.preDelay;
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        std::vector<float> v(300, 0.0f);
        v[0] = 1.0f;
        // The run length must not change the result, so each length starts from a cleared engine
        // and meets the same expected values.
        for (int run : {1, 7, 64}) {
            SCOPED_TRACE(run);
            Clear(engine.engine);
            std::vector<float> y = RunTicks(&engine->channel[0], v, run);
            for (int t = 0; t < 300; ++t) {
                float expected = t == c.preDelayTicks ? c.peak : 0.0f;
                // A peak of 24 may be off by 2.4e-4, a silent tick by only 1e-20, so a faint stray
                // echo still fails.
                EXPECT_NEAR(y[t], expected, 1e-5f * expected + 1e-20f) << t;
            }
        }
    }
}

// A line of 1000 samples for one stage, positions placed in its middle so the
// run never reaches the end.
struct StageLine {
    DelayLine line{};
    StageLine(int delay, float gain, float coef, float norm) {
        AllocateLine(&line, 1000);
        line.start = LineStart(&line);
        line.end = LineEnd(&line);
        // From 200, a test of 640 ticks ends at 840 of 1000. A delay above 200 would put the read
        // position before the line.
        line.writePos = line.start + 200;
        line.readPos = line.writePos - delay;
        line.gain = gain;
        line.coef = coef;
        line.norm = norm;
    }
    ~StageLine() { ReleaseLine(&line); }
};

TEST(Network, CombImpulseRepeatsAtItsDelayScaledByItsGain) {
    // Delays shorter and longer than a run, so both ways of computing a run
    // are covered.
    for (int delay : {1, 3, 63, 64, 100}) {
        SCOPED_TRACE(delay);
        const float g = 0.75f;
        StageLine stage(delay, g, 0.0f, 1.0f);
        // The output starts at -1, so a tick left unwritten fails the check for 0.
        std::vector<float> x(640, 0.0f), u(640, -1.0f), scratch(64);
        x[0] = 1.0f;
        for (int t = 0; t < 640; t += 64)
            network::Comb<false>(stage.line, StoredMultipliers(stage.line), x.data() + t, u.data() + t, scratch.data(), 64);
        float expected = 1.0f;
        for (int t = 0; t < 640; ++t) {
            if (t % delay == 0) {
                ASSERT_EQ(u[t], expected) << t;
                // The repeats are 1, 0.75, 0.5625 and so on. Multiplying step by step, as the comb
                // does, rounds the same way, so exact equality holds.
                expected *= g;
            } else {
                ASSERT_EQ(u[t], 0.0f) << t;
            }
        }
        EXPECT_EQ(stage.line.writePos - stage.line.start, 200 + 640);
    }
}

TEST(Network, ColourFilterStepSettlesAtOne) {
    StageLine stage(1, 0.5f, 0.5f, 0.0f);  // gain c = 0.5, normaliser 1 - |c| in coef
    std::vector<float> d(128, 1.0f), col(128), scratch(64);
    struct ColourMultipliers {
        float Gain(int) const { return 0.5f; }
        float Norm(int) const { return 0.5f; }
    };
    // With a delay of one tick the line takes 1 plus half its last value, so 1, 1.5, 1.75, and the
    // output is half of that.
    network::Colour(stage.line, ColourMultipliers(), d.data(), col.data(), scratch.data(), 64);
    network::Colour(stage.line, ColourMultipliers(), d.data() + 64, col.data() + 64, scratch.data(), 64);
    EXPECT_EQ(col[0], 0.5f);
    EXPECT_EQ(col[1], 0.75f);
    EXPECT_EQ(col[2], 0.875f);
    EXPECT_NEAR(col[127], 1.0f, 1e-6f);
    // The line keeps the value before the normaliser, which settles at 1 / (1 - 0.5) = 2.
    EXPECT_NEAR(stage.line.writePos[-1], 2.0f, 1e-6f);
}

TEST(Network, DiffuserWithPositiveZeroGainIsSkipped) {
    struct Case {
        float gain;
        bool advances;
        float first;  // y at tick 0: -g t when the diffuser runs (its delay is 110 ticks)
    };
    const Case cases[] = {{0.0f, false, 24.0f}, {-0.0f, true, 0.0f}, {0.5f, true, -12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        BareEngine engine;
        PresetRecord record = QuietNetworkRecord();
        record.left.diffuseGain[2] = c.gain;
        CopyInRecord(engine.engine, &record);
        ASSERT_EQ(Configure(engine.engine, 44100.0f, 2), 1);
        DelayLine& stage = engine->channel[0].diffuser[2];
        float* write = stage.writePos;
        float* read = stage.readPos;
        std::vector<float> v(50, 0.0f);
        v[0] = 1.0f;
        std::vector<float> y = RunTicks(&engine->channel[0], v, 64);
        // A skipped diffuser leaves its positions alone, so their movement shows whether it ran.
        EXPECT_EQ(stage.writePos - write, c.advances ? 50 : 0);
        EXPECT_EQ(stage.readPos - read, c.advances ? 50 : 0);
        // The impulse arrives as 24 and passes a skipped diffuser unchanged. Otherwise the line is
        // still silent, leaving -g x 24: -12 for 0.5, and 0 for -0.
        EXPECT_NEAR(y[0], c.first, 1e-5f);
    }
}

}  // namespace
