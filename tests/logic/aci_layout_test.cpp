// The ACI panel's table: each knob edits the field named for its place (REF
// k+1 delay, feedback, Freq. Resp. and the decay comb, per channel), the link
// rule, the ids its handlers tell apart, and the delay presets.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <tuple>
#include "editor/logic/aci_layout.h"

namespace {

// The field a knob at a place must edit, named through the record itself.
float* ExpectedField(PresetRecord* record, int channel, int x, int y) {
    ChannelParams* params = channel ? &record->right : &record->left;
    const int column = (x - (channel ? 315 : 55)) / 50;
    if (y == 350) return column == 0 ? &params->decayDelay : column == 1 ? &params->decayFeedback : &params->decayFreqResp;
    if (y == 120) return &params->refDelay[column];
    if (y == 160) return &params->refFeedback[column];
    return &params->refFreqResp[column];
}

int ChangedFloats(const PresetRecord& a, const PresetRecord& b) {
    int changed = 0;
    const ChannelParams* pa[2] = {&a.left, &a.right};
    const ChannelParams* pb[2] = {&b.left, &b.right};
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kChannelParamCount; ++i)
            changed += GetChannelParam(pa[c], i) != GetChannelParam(pb[c], i);
    return changed;
}

TEST(AciLayoutTest, EveryKnobEditsTheFieldOfItsPlaceAndTheOtherChannelWhenLinked) {
    int knobs = 0;
    for (const AciControl& knob : kAciControls) {
        if (knob.kind != kAciDelayKnob && knob.kind != kAciCoefKnob) continue;
        ++knobs;
        for (int link : {0, 1, 2}) {  // only 1 links
            PresetRecord record;
            std::memset(&record, 0, sizeof record);
            const PresetRecord before = record;
            const RecordChange change = AciKnobChange(knob, link, 0.25f);
            EXPECT_EQ(WriteRecordChange(&record, &change), 1);
            PresetRecord expected = before;
            *ExpectedField(&expected, knob.side, knob.x, knob.y) = 0.25f;
            // The same field of the other channel: the knob one column group over.
            if (link == 1) *ExpectedField(&expected, 1 - knob.side, knob.x + (knob.side ? -260 : 260), knob.y) = 0.25f;
            EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0) << knob.x << "," << knob.y << " link " << link;
            EXPECT_EQ(ChangedFloats(before, record), link == 1 ? 2 : 1);
        }
        // Delay knobs at y 120 and 350 (x 55/315 there), the rest coefficient knobs.
        const bool delay = knob.y == 120 || (knob.y == 350 && (knob.x == 55 || knob.x == 315));
        EXPECT_EQ(knob.kind, delay ? kAciDelayKnob : kAciCoefKnob) << knob.x << "," << knob.y;
        // Only the frequency-response knobs leave the displays alone.
        const bool freqResp = knob.y == 200 || (knob.y == 350 && (knob.x == 155 || knob.x == 415));
        EXPECT_EQ(AciKnobRedrawsDisplay(knob), freqResp ? 0 : 1) << knob.x << "," << knob.y;
    }
    EXPECT_EQ(knobs, 24);
}

TEST(AciLayoutTest, EachHandlerTellsItsControlsApartById) {
    std::set<std::tuple<int, int, int>> seen;
    for (const AciControl& control : kAciControls) {
        if (control.group == kAciGroupDisplays) continue;  // displays report nothing
        EXPECT_TRUE(seen.insert({control.group, control.side, control.id}).second)
            << control.group << " " << control.side << " " << control.id;
        EXPECT_EQ(FindAciControl(control.group, control.side, control.id), &control);
    }
    EXPECT_EQ(FindAciControl(kAciGroupRefKnobs, 0, 3), nullptr);
    EXPECT_EQ(FindAciControl(kAciGroupDecayKnobs, 1, 0), nullptr);
    // The REF ids: 10k for the delay, 10k + 1 feedback, 10k + 2 Freq. Resp.
    for (int channel = 0; channel < 2; ++channel)
        for (int k = 0; k < 3; ++k)
            for (int field = 0; field < 3; ++field) {
                const AciControl* knob = FindAciControl(kAciGroupRefKnobs, channel, 10 * k + field);
                ASSERT_NE(knob, nullptr);
                EXPECT_EQ(knob->x, (channel ? 315 : 55) + 50 * k);
                EXPECT_EQ(knob->y, 120 + 40 * field);
            }
}

TEST(AciLayoutTest, DelayPresetsAreTheTimesOfTheirDistancesAtThreeHundredThirtyMetresPerSecond) {
    const struct {
        const char* text;
        int metres;
        float seconds;
    } expected[] = {{"delay 10 meters", 10, 0.03030303f}, {"delay 20 meters", 20, 0.06060606f},
                    {"delay 50 meters", 50, 0.15151516f}, {"delay 75 meters", 75, 0.22727273f},
                    {"delay 100 meters", 100, 0.3030303f}};
    for (int i = 0; i < kAciDelayPresetCount; ++i) {
        EXPECT_STREQ(kAciDelayPresets[i].text, expected[i].text);
        EXPECT_EQ(kAciDelayPresets[i].seconds, expected[i].seconds) << expected[i].text;
        EXPECT_NEAR(kAciDelayPresets[i].seconds, expected[i].metres / 330.0, 1e-8);
        const AciKnobKind& kind = AciKnobKindOf(kAciDelayKnob);
        EXPECT_GE(kAciDelayPresets[i].seconds, kind.minimum);
        EXPECT_LE(kAciDelayPresets[i].seconds, kind.maximum);
    }
    // "delay 50 meters" on the right REF 2 delay knob, link off.
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    const RecordChange change = AciKnobChange(*FindAciControl(kAciGroupRefKnobs, 1, 10), 0, kAciDelayPresets[2].seconds);
    WriteRecordChange(&record, &change);
    EXPECT_EQ(record.right.refDelay[1], 0.15151516f);
    EXPECT_EQ(record.left.refDelay[1], 0.0f);
}

}  // namespace
