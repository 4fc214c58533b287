// The producible range of every field (engine/field_ranges.h), derived again
// from what makes values: the ACI and PGi panels' knob tables, the CPi pads'
// six modes at every crosshair, and the 73 factory presets. A change of a
// knob's range, a pad mode or a factory value that the coefficient update
// does not follow fails here.
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include "bank/factory_bank.h"
#include "editor/logic/aci_layout.h"
#include "editor/logic/cpi_pads.h"
#include "editor/logic/pgi_layout.h"
#include "engine/field_ranges.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();

struct Span {
    float low = kInf, high = -kInf;
    void Join(float value) { JoinRange(value, value); }
    void JoinRange(float from, float to) {
        if (from < low) low = from;
        if (to > high) high = to;
    }
};

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// What the panels' controls produce, field by field; `shown` marks the
// fields a panel edits.
void JoinPanels(Span* spans, bool* shown) {
    for (const AciControl& control : kAciControls) {
        if (control.param == kAciNoField) continue;
        ASSERT_TRUE(control.kind == kAciDelayKnob || control.kind == kAciCoefKnob) << control.param;
        const AciKnobKind& knob = AciKnobKindOf(control.kind);
        spans[control.param].JoinRange(knob.minimum, knob.maximum);
        shown[control.param] = true;
    }
    const PgiKnobKind& preDelay = PgiKnobKindOf(kPgiGroupPreDelay);
    spans[kParamPreDelay].JoinRange(preDelay.minimum, preDelay.maximum);
    shown[kParamPreDelay] = true;
    // A level knob's magnitude times its polarity: -512 to +6 dB of either
    // sign, taken as one range through 0.
    for (int group : {kPgiGroupDry, kPgiGroupWet}) {
        const PgiKnobKind& level = PgiKnobKindOf(group);
        ASSERT_GT(level.minimum, 0.0f);
        ASSERT_LT(level.minimum, 1e-20f);
        const int field = group == kPgiGroupDry ? kParamDryLevel : kParamWetLevel;
        spans[field].JoinRange(-level.maximum, level.maximum);
        shown[field] = true;
    }
    for (int mode = 1; mode <= kCpiModeCount; ++mode)
        for (int x = kCpiPadFirst; x <= kCpiPadLast; ++x)
            for (int y = kCpiPadFirst; y <= kCpiPadLast; ++y) {
                ColorPair pair = CpiPairAt(mode, x, y);
                spans[kParamColorDelay].Join(pair.delay);
                spans[kParamColorCoef].Join(pair.coef);
            }
    shown[kParamColorDelay] = shown[kParamColorCoef] = true;
}

// What the factory presets hold, field by field (both channels, after the
// builder's adjustments).
void JoinFactory(Span* spans) {
    for (int number = 1; number <= kFactoryPresetCount; ++number) {
        PresetRecord record;
        std::memset(&record, 0, sizeof record);
        BuildFactoryRecord(FactoryEntry(number), &record);
        for (const ChannelParams* p : {&record.left, &record.right})
            for (int index = 0; index < kParamCount; ++index) spans[index].Join(*ChannelParamField(p, index));
    }
}

TEST(FieldRanges, AreWhatThePanelsAndTheFactoryBankProduce) {
    Span panels[kParamCount], factory[kParamCount], expected[kParamCount];
    bool shown[kParamCount] = {};
    JoinPanels(panels, shown);
    JoinFactory(factory);

    for (int index = 0; index < kParamCount; ++index) {
        if (!shown[index]) continue;
        // Today every factory value lies inside its control's range.
        EXPECT_GE(factory[index].low, panels[index].low) << index;
        EXPECT_LE(factory[index].high, panels[index].high) << index;
        expected[index] = panels[index];
        expected[index].JoinRange(factory[index].low, factory[index].high);
    }

    // The fields no panel shows: one range per array field, the factory's
    // span over its elements, a gain's taking in 0 and a delay's being the
    // delay knobs' range.
    struct Hidden {
        int first, count;
        bool delay;
    };
    const Hidden hidden[] = {
        {RefDelayParam(3), 7, true},        {RefFeedbackParam(3), 7, false}, {RefFreqRespParam(3), 7, false},
        {kParamDiffuseDelay, 4, true},      {kParamDiffuseGain, 4, false},   {kParamDiffuseDamp, 4, false},
        {kParamWetTrim, 1, false},          {kParamColorDirect, 1, false},   {kParamEarlyDirect, 1, false},
    };
    const AciKnobKind& delayKnob = AciKnobKindOf(kAciDelayKnob);
    for (const Hidden& group : hidden) {
        Span span;
        for (int index = group.first; index < group.first + group.count; ++index) {
            ASSERT_FALSE(shown[index]) << index;
            span.JoinRange(factory[index].low, factory[index].high);
        }
        if (group.delay) {
            EXPECT_GE(span.low, delayKnob.minimum) << group.first;
            EXPECT_LE(span.high, delayKnob.maximum) << group.first;
            span = Span();
            span.JoinRange(delayKnob.minimum, delayKnob.maximum);
        } else {
            span.Join(0.0f);
        }
        for (int index = group.first; index < group.first + group.count; ++index) {
            expected[index] = span;
            shown[index] = true;
        }
    }

    for (int index = 0; index < kParamSpare; ++index) {
        SCOPED_TRACE(testing::Message() << "field " << index);
        ASSERT_TRUE(shown[index]);  // every field the reverb reads has its range
        FieldRange range = ProducibleRange(index);
        EXPECT_EQ(Bits(range.low), Bits(expected[index].low)) << range.low << " vs " << expected[index].low;
        EXPECT_EQ(Bits(range.high), Bits(expected[index].high)) << range.high << " vs " << expected[index].high;
    }
    // The spare fields are never read: nothing is held there.
    for (int index = kParamSpare; index < kParamCount; ++index) {
        EXPECT_EQ(ProducibleRange(index).low, -std::numeric_limits<float>::max());
        EXPECT_EQ(ProducibleRange(index).high, std::numeric_limits<float>::max());
    }
}

}  // namespace
