// A damaged record is never louder than a real one: random hostile records
// (not-a-numbers, infinities, huge and tiny values, delays and feedbacks out
// of range) peak no higher on a 0 dBFS input than the loudest record the
// panels can make from a factory preset.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include "instance/block_protocol.h"
#include "engine/field_ranges.h"
#include "tests/engine/engine_fixture.h"

using namespace testing_engine;

namespace {

const float kInf = std::numeric_limits<float>::infinity();

// 0 dBFS: a full-scale impulse, then 0.4 s of full-scale noise, then the
// tail, long enough for a one-second pre-delay, comb and decay comb in a row.
std::vector<float> FullScaleInput() {
    std::vector<float> in(4 * 44100, 0.0f);
    std::vector<float> noise = Noise(17640, 77, 1.0f);
    in[0] = 1.0f;
    std::copy(noise.begin(), noise.end(), in.begin() + 4410);
    return in;
}

// The largest magnitude of either output channel.
float Peak(const PresetRecord& record, const std::vector<float>& in) {
    BareEngine engine;
    CopyInRecord(engine.engine, &record);
    if (Configure(engine.engine, 44100.0f, 2) != 1) return kInf;
    Clear(engine.engine);
    std::vector<float> outL(in.size()), outR(in.size());
    for (size_t at = 0; at < in.size(); at += 512) {
        int n = static_cast<int>(std::min<size_t>(512, in.size() - at));
        ProcessReplace(&engine.engine, in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, n);
    }
    float peak = 0.0f;
    for (size_t j = 0; j < in.size(); ++j) peak = std::max(peak, std::max(std::fabs(outL[j]), std::fabs(outR[j])));
    return std::isfinite(peak) ? peak : kInf;
}

// The panels' loud corners on a factory preset: both levels at +6 dB (in
// phase or not), every knob feedback at +-0.99 with flat loop filters, the
// knob delays at the preset's own, at 0 or at their longest, the colour
// filter off or at its strongest.
enum { kPanelCorners = 24 };
PresetRecord PanelCorner(int preset, int corner) {
    PresetRecord record = FactoryRecord(preset);
    const FieldRange delay = ProducibleRange(kParamDecayDelay);
    const float level = ProducibleRange(kParamDryLevel).high;
    const float feedback = ProducibleRange(kParamDecayFeedback).high;
    const int delays = corner / 8;  // 0 the preset's, 1 none, 2 the longest
    for (ChannelParams* p : {&record.left, &record.right}) {
        p->dryLevel = level;
        p->wetLevel = (corner & 1) ? -level : level;
        const float sign = (corner & 2) ? -1.0f : 1.0f;
        for (int i = 0; i < 3; ++i) {
            p->refFeedback[i] = sign * feedback;
            p->refFreqResp[i] = 0.0f;
            if (delays) p->refDelay[i] = delays == 1 ? delay.low : delay.high;
        }
        p->decayFeedback = feedback;
        p->decayFreqResp = 0.0f;
        if (delays) p->decayDelay = delays == 1 ? delay.low : delay.high;
        if (corner & 4) {
            p->colorDelay = ProducibleRange(kParamColorDelay).low;
            p->colorCoef = ProducibleRange(kParamColorCoef).high;
        }
    }
    return record;
}

// The kinds of value a damaged file brings, as bit patterns: a signalling
// not-a-number must reach the record as it is, which a float passed through
// the x87 stack of i686 would not.
const uint32_t kHostileKinds[] = {
    0x7fc00000u, 0x7fb0b8fau,  // not a number, quiet and signalling
    0x7f800000u, 0xff800000u,  // infinities
    0x7149f2cau, 0xf149f2cau,  // +-1e30
    0x7f7fffffu, 0xff7fffffu,  // the largest finite values
    0x49742400u, 0xc9742400u,  // +-1e6
    0x000116c2u, 0x800116c2u,  // +-1e-40, denormal
    0x42c80000u, 0xc0a00000u,  // 100, -5
    0x3fc00000u, 0xbfc00000u,  // +-1.5
    0x3f7ff972u, 0xbf7ff972u,  // +-0.9999
};
const int kHostileKindCount = sizeof kHostileKinds / sizeof kHostileKinds[0];

void SetBits(float* field, uint32_t bits) { std::memcpy(field, &bits, 4); }

// One of the kinds, or a number between -50 and 50.
void SetHostile(float* field, std::mt19937& random) {
    int pick = std::uniform_int_distribution<int>(0, kHostileKindCount + 1)(random);
    if (pick < kHostileKindCount) {
        SetBits(field, kHostileKinds[pick]);
    } else {
        *field = std::uniform_real_distribution<float>(-50.0f, 50.0f)(random);
    }
}

// A factory preset with some of its fields, or all of them, damaged.
PresetRecord HostileRecord(uint32_t seed) {
    std::mt19937 random(seed);
    PresetRecord record = FactoryRecord(std::uniform_int_distribution<int>(1, kFactoryPresetCount)(random));
    const float share = std::uniform_real_distribution<float>(0.05f, 1.0f)(random);
    for (ChannelParams* p : {&record.left, &record.right})
        for (int index = 0; index < kParamCount; ++index)
            if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < share)
                SetHostile(ChannelParamField(p, index), random);
    return record;
}

TEST(LoudnessBound, NoHostileRecordPlaysLouderThanTheLoudestPanelRecord) {
    const std::vector<float> in = FullScaleInput();
    float loudest = 0.0f;
    int loudestPreset = 0, loudestCorner = 0;
    for (int preset = 1; preset <= kFactoryPresetCount; preset += 6)  // the family bases and "R1 Cavern 1"
        for (int corner = 0; corner < kPanelCorners; ++corner) {
            float peak = Peak(PanelCorner(preset, corner), in);
            if (peak > loudest) {
                loudest = peak;
                loudestPreset = preset;
                loudestCorner = corner;
            }
        }
    ASSERT_TRUE(std::isfinite(loudest));

    // The damaged projects' records: a huge feedback against a huge negative
    // wet level, a huge wet trim, delays and feedbacks alone out of range;
    // every field holding one kind of value; then random damage.
    std::vector<PresetRecord> hostile;
    PresetRecord named = FactoryRecord(60);
    for (ChannelParams* p : {&named.left, &named.right}) {
        p->decayFeedback = 1e30f;
        p->wetLevel = -1e30f;
    }
    hostile.push_back(named);
    named = FactoryRecord(67);
    named.left.wetTrim = named.right.wetTrim = 1e6f;
    hostile.push_back(named);
    named = FactoryRecord(67);
    for (ChannelParams* p : {&named.left, &named.right}) {
        for (int i = 0; i < 10; ++i) {
            p->refDelay[i] = i % 2 ? -3.0f : 40.0f;
            p->refFeedback[i] = i % 3 ? 7.0f : -1e20f;
        }
        p->decayFeedback = 1.01f;
    }
    hostile.push_back(named);
    for (uint32_t bits : kHostileKinds) {
        PresetRecord record = FactoryRecord(1);
        for (ChannelParams* p : {&record.left, &record.right})
            for (int index = 0; index < kParamCount; ++index) SetBits(ChannelParamField(p, index), bits);
        hostile.push_back(record);
    }
    for (uint32_t seed = 1; seed <= 200; ++seed) hostile.push_back(HostileRecord(seed));

    float loudestHostile = 0.0f;
    for (size_t k = 0; k < hostile.size(); ++k) {
        float peak = Peak(hostile[k], in);
        loudestHostile = std::max(loudestHostile, peak);
        EXPECT_LE(peak, loudest) << "hostile record " << k;
    }
    std::printf("loudest panel record: %.2f dBFS (factory preset %d, corner %d); loudest of %zu hostile records: "
                "%.2f dBFS\n",
                20.0 * std::log10(loudest), loudestPreset, loudestCorner, hostile.size(),
                20.0 * std::log10(loudestHostile));
}

}  // namespace
