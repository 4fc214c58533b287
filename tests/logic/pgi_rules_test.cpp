// The PGi panel's sign, link and keep rules.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "editor/logic/pgi_rules.h"

namespace {

// Checks the panel's rules as plain functions, with no window or engine. A stored level arrives as
// raw bits and PgiShowLevel splits it into a magnitude, a toggle position and a sign of +1 or -1.
// PgiToggledLevel goes the other way, changing the sign bit and reporting the sign. Those signs,
// one per channel, are what PgiLevelKnobChange multiplies a knob's magnitude by. The link and keep
// rules are checked the same way, on returned values and a mask of 100 flags.
TEST(PgiRules, AStoredLevelShowsAsMagnitudeToggleAndSign) {
    const struct {
        float stored;
        float magnitude, toggle, sign;
    } cases[] = {
        {-0.5f, 0.5f, 1.0f, -1.0f}, {0.5f, 0.5f, 0.0f, 1.0f},     {0.0f, 0.0f, 0.0f, 1.0f},
        {-0.0f, 0.0f, 0.0f, 1.0f},  {-7.0f, 7.0f, 1.0f, -1.0f},   {1e-30f, 1e-30f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        PgiLevelShown shown = PgiShowLevel(FieldBitsOf(c.stored));
        EXPECT_EQ(shown.magnitude, c.magnitude) << c.stored;
        EXPECT_EQ(shown.toggle, c.toggle) << c.stored;
        EXPECT_EQ(shown.sign, c.sign) << c.stored;
    }
}

// Gives the exact bit pattern, so that a comparison also sees the sign of zero. Copying the bytes
// avoids reading a float through an integer pointer, which the language does not allow.
uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Takes and returns floats for readable cases. The NaN test below calls PgiToggledLevel on bits
// directly, because passing a signalling NaN as a float may set its quiet bit.
float Toggled(float stored, float toggle, float* sign) {
    return FieldValue(PgiToggledLevel(FieldBitsOf(stored), toggle, sign));
}

TEST(PgiRules, ToggleFlipsOnlyTheSignAndTurnsZeroIntoMinusZero) {
    float sign = 0.0f;
    EXPECT_EQ(Toggled(-0.25f, 0.0f, &sign), 0.25f);
    EXPECT_EQ(sign, 1.0f);
    EXPECT_EQ(Toggled(0.25f, 1.0f, &sign), -0.25f);
    EXPECT_EQ(sign, -1.0f);
    EXPECT_EQ(Toggled(-0.25f, 1.0f, &sign), -0.25f);  // on stays on
    EXPECT_EQ(Toggled(0.25f, 0.5f, &sign), 0.25f);    // only exactly 1.0 is on
    EXPECT_EQ(sign, 1.0f);

    float minusZero = Toggled(0.0f, 1.0f, &sign);
    // Minus zero compares equal to zero, so this line alone would also pass for +0; the signbit
    // check after it tells the two apart.
    EXPECT_EQ(minusZero, 0.0f);
    EXPECT_TRUE(std::signbit(minusZero));
    EXPECT_EQ(sign, -1.0f);
    // The next refresh finds minus zero not below zero: the toggle shows off.
    EXPECT_EQ(PgiShowLevel(FieldBitsOf(minusZero)).toggle, 0.0f);
    EXPECT_EQ(PgiShowLevel(FieldBitsOf(minusZero)).sign, 1.0f);
}

// A NaN is not below zero, whatever its sign bit: the toggle shows off and
// the sign a linked knob writes with is +1. Switching its polarity moves the
// sign bit alone, payload and quiet bit untouched.
TEST(PgiRules, ANotANumberShowsOffAndTogglesOnlyItsSignBit) {
    // Switching on sets the top bit and switching off clears it: 0x7fb0b8fa becomes 0xffb0b8fa,
    // and off gives 0x7fb0b8fa again.
    const struct {
        uint32_t stored, on, off;
    } cases[] = {
        {0x7fb0b8fau, 0xffb0b8fau, 0x7fb0b8fau},  // signalling
        {0xff812345u, 0xff812345u, 0x7f812345u},  // signalling, sign set
        {0x7fc12345u, 0xffc12345u, 0x7fc12345u},  // quiet
        {0xffc00000u, 0xffc00000u, 0x7fc00000u},  // the default NaN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const PgiLevelShown shown = PgiShowLevel(FieldBits{c.stored});
        EXPECT_EQ(shown.toggle, 0.0f);
        EXPECT_EQ(shown.sign, 1.0f);
        EXPECT_TRUE(std::isnan(shown.magnitude));
        float sign = 0.0f;
        // Compared as bits because a NaN is unequal to everything, itself included.
        EXPECT_EQ(PgiToggledLevel(FieldBits{c.stored}, 1.0f, &sign).bits, c.on);
        EXPECT_EQ(sign, -1.0f);
        EXPECT_EQ(PgiToggledLevel(FieldBits{c.stored}, 0.0f, &sign).bits, c.off);
        EXPECT_EQ(sign, 1.0f);
        // The moved left knob is linked, so the right channel is written with shown.sign. For
        // 0xff812345 the sign bit is set, yet the right channel must get +0.6.
        const float signs[2] = {1.0f, shown.sign};
        EXPECT_EQ(BitsOf(PgiLevelKnobChange(1, kLeftChannel, 0.6f, signs).right), BitsOf(0.6f));
    }
    // Infinities and denormals are numbers: below zero when negative.
    EXPECT_EQ(PgiShowLevel(FieldBits{0xff800000u}).toggle, 1.0f);
    EXPECT_EQ(PgiShowLevel(FieldBits{0x7f800000u}).toggle, 0.0f);
    // 0x80000001 is the negative number closest to zero; clearing its sign bit leaves 1, the
    // smallest positive denormal.
    EXPECT_EQ(PgiShowLevel(FieldBits{0x80000001u}).toggle, 1.0f);
    EXPECT_EQ(PgiShowLevel(FieldBits{0x80000001u}).magnitude, FieldValue(FieldBits{1u}));
}

TEST(PgiRules, LevelKnobsWriteWithEachChannelsSignAndFollowWhenLinked) {
    // Index 0 is the left channel's sign and index 1 the right's. The knob supplies only the
    // magnitude 0.6, so linked channels keep their own polarity: 0.6 and -0.6.
    const float leftOffRightOn[2] = {1.0f, -1.0f};
    PgiLevelChange linked = PgiLevelKnobChange(1, kLeftChannel, 0.6f, leftOffRightOn);
    EXPECT_TRUE(linked.writeLeft && linked.writeRight);
    EXPECT_EQ(linked.left, 0.6f);
    EXPECT_EQ(linked.right, -0.6f);
    EXPECT_EQ(linked.followingKnob, kRightChannel);
    EXPECT_EQ(PgiLevelKnobChange(1, kRightChannel, 0.6f, leftOffRightOn).followingKnob, kLeftChannel);

    const float bothOn[2] = {-1.0f, -1.0f};
    PgiLevelChange alone = PgiLevelKnobChange(0, kLeftChannel, 0.8f, bothOn);
    EXPECT_TRUE(alone.writeLeft);
    EXPECT_FALSE(alone.writeRight);
    EXPECT_EQ(alone.left, -0.8f);
    // A followingKnob of 0 means that no other knob has to be moved.
    EXPECT_EQ(alone.followingKnob, 0);
    PgiLevelChange right = PgiLevelKnobChange(0, kRightChannel, 0.5f, leftOffRightOn);
    EXPECT_FALSE(right.writeLeft);
    EXPECT_TRUE(right.writeRight);
    EXPECT_EQ(right.right, -0.5f);

    // Channel 3 is neither left nor right, so nothing is written even though the link is on.
    PgiLevelChange stray = PgiLevelKnobChange(1, 3, 0.5f, bothOn);
    EXPECT_FALSE(stray.writeLeft || stray.writeRight || stray.followingKnob);
}

// A linked level needs a value per channel because the signs can differ; here one selector covers
// both channels and only the other knob has to follow.
TEST(PgiRules, LinkedPreDelayIsOneWriteToBothChannels) {
    EXPECT_EQ(PgiPreDelayKnobChange(1, kRightChannel).selector, kBothChannels);
    EXPECT_EQ(PgiPreDelayKnobChange(1, kRightChannel).followingKnob, kLeftChannel);
    EXPECT_EQ(PgiPreDelayKnobChange(1, kLeftChannel).followingKnob, kRightChannel);
    EXPECT_EQ(PgiPreDelayKnobChange(0, kLeftChannel).selector, kLeftChannel);
    EXPECT_EQ(PgiPreDelayKnobChange(0, kRightChannel).selector, kRightChannel);
    EXPECT_EQ(PgiPreDelayKnobChange(0, kRightChannel).followingKnob, 0);
    // An invalid channel gives selector -1 even while linked, so the channel is checked before the
    // link can choose both.
    EXPECT_EQ(PgiPreDelayKnobChange(1, 0).selector, -1);
}

TEST(PgiRules, KeepCommandsChangeTheirFlagsOnly) {
    // Written from the menu's table: item id, the flags it touches.
    const struct {
        int id;
        int flag;
    } toggles[] = {{200, 0}, {201, 96}, {202, 98}, {300, 1}, {301, 97}, {302, 99}};
    int32_t mask[100];
    for (const auto& t : toggles) {
        std::memset(mask, 0, sizeof mask);
        ASSERT_EQ(PgiKeepCommand(mask, t.id), 1);
        // The whole mask is checked, so a command that also touched a neighbouring flag would
        // fail.
        for (int i = 0; i < 100; ++i) EXPECT_EQ(mask[i], i == t.flag ? 1 : 0) << t.id << " flag " << i;
        ASSERT_EQ(PgiKeepCommand(mask, t.id), 1);
        EXPECT_EQ(mask[t.flag], 0);
        // Tells "1 becomes 0, anything else becomes 1" from a plain logical not, which would turn
        // 7 into 0.
        mask[t.flag] = 7;  // not 1: the toggle makes it 1
        PgiKeepCommand(mask, t.id);
        EXPECT_EQ(mask[t.flag], 1);
    }
    // 5 is a value no command writes, so flags left alone stay recognisable.
    for (int i = 0; i < 100; ++i) mask[i] = 5;
    ASSERT_EQ(PgiKeepCommand(mask, 100), 1);
    for (int i = 0; i < 100; ++i) {
        bool pgi = i == 0 || i == 1 || i >= 96;
        EXPECT_EQ(mask[i], pgi ? 1 : 5) << i;
    }
    // Runs on the mask left by command 100: the six flags go from 1 to 0 and the rest still hold
    // 5.
    ASSERT_EQ(PgiKeepCommand(mask, 101), 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(mask[i], (i == 0 || i == 1 || i >= 96) ? 0 : 5) << i;
    // These ids lie around and between the handled ones; the result 0 tells the caller that the
    // command was not a keep command.
    for (int id : {0, 102, 199, 203, 303, 890}) EXPECT_EQ(PgiKeepCommand(mask, id), 0) << id;
}

}  // namespace
