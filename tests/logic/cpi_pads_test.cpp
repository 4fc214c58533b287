// The colour pads without their windows: the exact float32 pairs of the six
// modes, the way back from a pair to a crosshair, and the link, mode, reset
// and keep rules. The expected bit patterns were worked out apart from the
// code, in exact arithmetic rounded to the 64-bit extended format at every
// step and to float32 at the end.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "editor/logic/cpi_pads.h"

namespace {

// Comparing bit patterns catches a difference of one unit in the last place, tells 0 from -0 and
// lets a NaN equal itself, none of which a float comparison does.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A crosshair in one mode and the float32 bits of the pair it must give.
struct PairCase {
    int mode, x, y;
    uint32_t delay, coef;
};

// Five places per mode: two opposite corners, the centre and two places off the diagonal, which
// would expose swapped axes. Mode 2 at 27,77 shows the scale: y is 75 of 100 steps down from 16
// towards 2, so the delay is 16 - 10.5 = 5.5, and x is 25 steps from 0.5 towards -0.5, so the
// coefficient is 0.25. The centre is exactly 0 only in mode 1; modes 2 and 5 give 1.5 x 2^-27 and
// mode 6 gives 2^-27.
const PairCase kPairCases[] = {
    {1, 2, 2, 0x3F800000u, 0x3F7851ECu},    {1, 102, 102, 0x3F800000u, 0xBF7851ECu},
    {1, 52, 52, 0x3F800000u, 0x00000000u},  {1, 27, 77, 0x3F800000u, 0x3EF851ECu},
    {1, 90, 13, 0x3F800000u, 0xBF3CB924u},  {2, 2, 2, 0x41800000u, 0x3F000000u},
    {2, 102, 102, 0x40000000u, 0xBEFFFFFFu}, {2, 52, 52, 0x41100000u, 0x32400000u},
    {2, 27, 77, 0x40B00000u, 0x3E800000u},  {2, 90, 13, 0x41675C29u, 0xBEC28F5Cu},
    {3, 2, 2, 0x42CC0000u, 0x3F000002u},    {3, 102, 102, 0x40000000u, 0x3F7AE148u},
    {3, 52, 52, 0x42500000u, 0x3F3D70A5u},  {3, 27, 77, 0x41D80000u, 0x3F1EB853u},
    {3, 90, 13, 0x42B60000u, 0x3F6C2268u},  {4, 2, 2, 0x42CC0000u, 0xBF000002u},
    {4, 102, 102, 0x40000000u, 0xBF7AE148u}, {4, 52, 52, 0x42500000u, 0xBF3D70A5u},
    {4, 27, 77, 0x41D80000u, 0xBF1EB853u},  {4, 90, 13, 0x42B60000u, 0xBF6C2268u},
    {5, 2, 2, 0x43FB8000u, 0x3F000000u},    {5, 102, 102, 0x42CE0000u, 0xBEFFFFFFu},
    {5, 52, 52, 0x43978000u, 0x32400000u},  {5, 27, 77, 0x434B0000u, 0x3E800000u},
    {5, 90, 13, 0x43E58000u, 0xBEC28F5Cu},  {6, 2, 2, 0x447A0000u, 0x3F7AE148u},
    {6, 102, 102, 0x3F800000u, 0xBF7AE148u}, {6, 52, 52, 0x43FA4000u, 0x32000000u},
    {6, 27, 77, 0x437AC000u, 0x3EFAE148u},  {6, 90, 13, 0x445E870Au, 0xBF3EAB36u},
};

TEST(CpiPads, EveryModeGivesTheExactFloat32PairOfItsConstants) {
    for (const PairCase& c : kPairCases) {
        ColorPair pair = CpiPairAt(c.mode, c.x, c.y);
        EXPECT_EQ(Bits(pair.delay), c.delay) << "mode " << c.mode << " at " << c.x << "," << c.y;
        EXPECT_EQ(Bits(pair.coef), c.coef) << "mode " << c.mode << " at " << c.x << "," << c.y;

        // The same pair through the pad, written to the one channel (link off).
        CpiPads pads;
        InitCpiPads(&pads);
        pads.link = 0;
        // The mode is set directly, not through CpiSelectMode, so that CpiMovePad alone produces
        // the pair under test.
        pads.pad[1].mode = static_cast<int16_t>(c.mode);
        pads.pad[1].shownDelay = -1.0f;  // so that every pair is a change
        CpiEffects effects;
        CpiMovePad(&pads, 1, c.x, c.y, &effects);
        // writes is a bit mask of channels: 1 for pad 0, 2 for pad 1, 3 for both.
        EXPECT_EQ(effects.writes, 2);
        EXPECT_EQ(Bits(effects.pair.delay), c.delay);
        EXPECT_EQ(Bits(effects.pair.coef), c.coef);
        EXPECT_EQ(Bits(pads.pad[1].shownCoef), c.coef);
    }
}

// A pair and the mode and crosshair at which it must be shown.
struct PlaceCase {
    float delay, coef;
    int mode, x, y;  // y 40 in mode 1 is the kept row
};

TEST(CpiPads, APairIsShownInItsModeAtTheCrosshairThatModeWouldHaveMadeIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The pair 8, 0.9 has a delay that mode 2 covers, but its coefficient is beyond 0.5, so mode 3
    // takes it: (0.9 - 0.5) / 0.0048 is about 83.3 steps, giving x 2 + 83 = 85, and y is 2 + (102
    // - 8) = 96. Fractions of a step are dropped: in mode 1 a coefficient of -0.5 lies 25.77 steps
    // right of the centre and is expected at 77, not 78.
    const PlaceCase cases[] = {
        {1.0f, 0.0f, 1, 52, 40},       {1.5f, -0.5f, 1, 77, 40},     {9.0f, 0.25f, 2, 27, 52},
        {16.0f, 0.5f, 2, 2, 2},        {10.99f, 0.196f, 2, 32, 38},  // made in mode 6 at f 40, l 1
        {52.0f, 0.74f, 3, 51, 52},     {102.0f, 0.98f, 3, 102, 2},   {30.0f, -0.6f, 4, 22, 74},
        {300.0f, -0.1f, 5, 62, 53},    {503.0f, 0.5f, 5, 2, 2},      {600.0f, 0.0f, 6, 52, 43},
        {8.0f, 0.9f, 3, 85, 96},
        // Outside every mode's range: mode 6 or 1, crosshair off the pad.
        {5000.0f, 5.0f, 6, -203, -398}, {-3.0f, 1.5f, 1, -25, 40},
        // Far outside, and not numbers: limited before the conversion.
        {1e30f, -1e30f, 6, kCpiCrosshairLimit, 102 - kCpiCrosshairLimit},
        {3.0e38f, 0.0f, 6, 52, 102 - kCpiCrosshairLimit},
        {nan, nan, 6, kCpiCrosshairLimit, 102 - kCpiCrosshairLimit},
        {-std::numeric_limits<float>::infinity(), 0.0f, 1, 52, 40},
    };
    for (const PlaceCase& c : cases) {
        CpiPads pads;
        InitCpiPads(&pads);
        // A row other than the centre, so that keeping it in mode 1 can be told from resetting it.
        pads.pad[0].y = 40;
        // Zeroed so that the fields read below are defined even if the call sets only some of
        // them.
        CpiEffects effects = {};
        CpiShowPair(&pads, 0, {c.delay, c.coef}, &effects);
        EXPECT_EQ(pads.pad[0].mode, c.mode) << c.delay << ", " << c.coef;
        EXPECT_EQ(pads.pad[0].x, c.x) << c.delay << ", " << c.coef;
        EXPECT_EQ(pads.pad[0].y, c.y) << c.delay << ", " << c.coef;
        // The buttons need a redraw only when the mode changes, and the pad starts in mode 1.
        EXPECT_EQ(effects.modeButtons[0], c.mode != 1);
        // The pair is remembered as it came, not as limited for the crosshair; comparing bits
        // makes this work for NaN as well.
        EXPECT_EQ(Bits(pads.pad[0].shownDelay), Bits(c.delay));
        EXPECT_EQ(effects.writes, 0);  // showing never writes
    }
}

// Mode 6 is left out because its range overlaps the narrower modes: a pair made there, such as
// 10.99 and 0.196, comes back in mode 2.
TEST(CpiPads, ModesOneToFiveBringEveryCrosshairBackWithinOnePixel) {
    for (int mode = 1; mode <= 5; ++mode)
        for (int x = kCpiPadFirst; x <= kCpiPadLast; ++x)
            for (int y = kCpiPadFirst; y <= kCpiPadLast; ++y) {
                CpiPads pads;
                InitCpiPads(&pads);
                // A mode 1 pair has delay 1 whatever the row, so y cannot be recovered from it and
                // has to be in place beforehand.
                pads.pad[0].y = y;
                CpiEffects effects = {};
                // Neighbouring modes must not claim each other's edges. Mode 3 starts at
                // 0x3F000002, just above 0.5, which keeps its first column out of mode 2, whose
                // coefficients end at 0.5.
                CpiShowPair(&pads, 0, CpiPairAt(mode, x, y), &effects);
                ASSERT_EQ(pads.pad[0].mode, mode) << x << "," << y;
                ASSERT_LE(std::abs(pads.pad[0].x - x), 1) << mode << ": " << x << "," << y;
                ASSERT_LE(std::abs(pads.pad[0].y - y), 1) << mode << ": " << x << "," << y;
            }
}

TEST(CpiPads, LinkOnWritesBothChannelsAndMovesTheOtherCrosshair) {
    CpiPads pads;
    InitCpiPads(&pads);
    CpiEffects effects;
    // Link is off while pad 0 takes mode 3, so pad 1 stays behind and the linked move has to bring
    // its mode along too.
    pads.link = 0;
    CpiSelectMode(&pads, 0, 3, &effects);
    pads.link = 1;
    CpiMovePad(&pads, 0, 52, 52, &effects);
    EXPECT_EQ(effects.writes, 3);
    EXPECT_EQ(effects.pair.delay, 52.0f);
    EXPECT_EQ(Bits(effects.pair.coef), 0x3F3D70A5u);  // 0.74
    EXPECT_EQ(pads.pad[1].mode, 3);
    EXPECT_EQ(pads.pad[1].x, 52);
    EXPECT_EQ(pads.pad[1].y, 52);
    EXPECT_TRUE(effects.modeButtons[1]);
    EXPECT_TRUE(effects.redraw[0]);
    EXPECT_TRUE(effects.redraw[1]);

    // The same place again writes nothing, yet the other pad is placed anew.
    pads.pad[1].x = 7;
    // Pad 1 was pushed to x 7 by hand; an unchanged pair must still put it back, although nothing
    // is written.
    CpiMovePad(&pads, 0, 52, 52, &effects);
    EXPECT_EQ(effects.writes, 0);
    EXPECT_EQ(pads.pad[1].x, 52);

    // Link off: only the moved channel.
    pads.link = 0;
    CpiMovePad(&pads, 1, 60, 52, &effects);
    EXPECT_EQ(effects.writes, 2);
    EXPECT_EQ(pads.pad[0].x, 52);
    EXPECT_FALSE(effects.redraw[0]);
}

TEST(CpiPads, ResetGivesModeOneAtTheCentreWithACoefficientOfExactlyZero) {
    CpiPads pads;
    InitCpiPads(&pads);
    pads.link = 0;
    CpiEffects effects;
    CpiSelectMode(&pads, 0, 5, &effects);
    CpiMovePad(&pads, 0, 90, 13, &effects);
    // A copy of the other pad, to show that an unlinked reset leaves it alone.
    const CpiPadView right = pads.pad[1];
    CpiResetPad(&pads, 0, &effects);
    EXPECT_EQ(pads.pad[0].mode, 1);
    EXPECT_EQ(pads.pad[0].x, 52);
    EXPECT_EQ(effects.writes, 1);
    EXPECT_EQ(Bits(effects.pair.delay), Bits(1.0f));
    // All bits zero, so neither -0 nor the tiny remainder that mode 5 gives at its centre will
    // pass.
    EXPECT_EQ(Bits(effects.pair.coef), 0u);
    EXPECT_TRUE(effects.modeButtons[0]);
    EXPECT_TRUE(effects.redraw[0]);
    EXPECT_EQ(std::memcmp(&pads.pad[1], &right, sizeof right), 0);

    // With link on, both channels.
    pads.link = 1;
    // With link on, choosing a mode on pad 1 changes pad 0 as well, so the reset below has two
    // pads to bring back.
    CpiSelectMode(&pads, 1, 4, &effects);
    EXPECT_EQ(pads.pad[0].mode, 4);
    CpiResetPad(&pads, 1, &effects);
    EXPECT_EQ(effects.writes, 3);
    EXPECT_EQ(Bits(effects.pair.coef), 0u);
    EXPECT_EQ(pads.pad[0].mode, 1);
    EXPECT_EQ(pads.pad[1].mode, 1);
    EXPECT_EQ(pads.pad[0].x, 52);
}

TEST(CpiPads, AModeButtonKeepsTheCrosshairAndRecomputesThePair) {
    CpiPads pads;
    InitCpiPads(&pads);
    pads.link = 0;
    CpiEffects effects;
    CpiSelectMode(&pads, 0, 2, &effects);
    CpiMovePad(&pads, 0, 52, 52, &effects);
    // Halfway from 16 to 2. The same row in mode 5 lies halfway from 503 to 103, hence 303 below.
    EXPECT_EQ(effects.pair.delay, 9.0f);
    CpiSelectMode(&pads, 0, 5, &effects);
    EXPECT_EQ(pads.pad[0].x, 52);
    EXPECT_EQ(pads.pad[0].y, 52);
    EXPECT_EQ(effects.writes, 1);
    EXPECT_EQ(effects.pair.delay, 303.0f);
    EXPECT_EQ(Bits(effects.pair.coef), 0x32400000u);  // 0.5 - 0.5, about 0
    EXPECT_TRUE(effects.modeButtons[0]);

    // effects still holds writes 1 from the call before, so the 0 expected below shows that a
    // refused mode clears it.
    CpiSelectMode(&pads, 0, 7, &effects);  // no such mode
    EXPECT_EQ(pads.pad[0].mode, 5);
    EXPECT_EQ(effects.writes, 0);
}

TEST(CpiPads, ModeOneIgnoresVerticalMovesAndPositionsAreClampedToThePad) {
    CpiPads pads;
    InitCpiPads(&pads);
    pads.link = 0;
    CpiEffects effects;
    CpiMovePad(&pads, 0, 30, 51, &effects);
    const float coef = effects.pair.coef;
    CpiMovePad(&pads, 0, 30, 90, &effects);  // straight down
    EXPECT_EQ(effects.writes, 0);
    EXPECT_FALSE(effects.redraw[0]);
    EXPECT_EQ(pads.pad[0].y, 51);
    // x changes by one, so the move counts, but the new row still has no part in the pair: the
    // delay stays 1.
    CpiMovePad(&pads, 0, 31, 90, &effects);  // sideways
    EXPECT_EQ(effects.writes, 1);
    EXPECT_EQ(effects.pair.delay, 1.0f);
    EXPECT_NE(effects.pair.coef, coef);

    // Mode 6 uses both axes, so the clamping of y can be seen in the pair.
    CpiSelectMode(&pads, 0, 6, &effects);
    // The extremes of a signed 16-bit coordinate.
    CpiMovePad(&pads, 0, -32768, 32767, &effects);
    EXPECT_EQ(pads.pad[0].x, kCpiPadFirst);
    EXPECT_EQ(pads.pad[0].y, kCpiPadLast);
    CpiMovePad(&pads, 0, 500, -9, &effects);
    EXPECT_EQ(pads.pad[0].x, kCpiPadLast);
    EXPECT_EQ(pads.pad[0].y, kCpiPadFirst);
    EXPECT_EQ(effects.pair.delay, 1000.0f);  // 1 + 9.99 x 100, rounded once
    EXPECT_EQ(Bits(effects.pair.coef), Bits(-0.98f));
}

// Command 200 works on flags 2 and 4, command 300 on flags 3 and 5. The first flag of each pair
// decides for both: 0 and 1 become 1 and 1, while 1 and 0 become 0 and 0. A 5 is not 1, so it
// counts as not kept and both flags are set. An unknown id returns 0 and changes nothing.
TEST(CpiPads, KeepCommandsSetTheFourColourFlags) {
    struct KeepCase {
        int id;
        int32_t before[4], after[4];  // flags 2, 3, 4, 5
        int known;
    };
    const KeepCase cases[] = {
        {100, {0, 7, 0, 1}, {1, 1, 1, 1}, 1}, {101, {1, 1, 1, 1}, {0, 0, 0, 0}, 1},
        {200, {0, 0, 1, 0}, {1, 0, 1, 0}, 1}, {200, {1, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {200, {5, 0, 0, 0}, {1, 0, 1, 0}, 1}, {300, {0, 1, 0, 0}, {0, 0, 0, 0}, 1},
        {300, {0, 0, 0, 0}, {0, 1, 0, 1}, 1}, {102, {1, 0, 1, 0}, {1, 0, 1, 0}, 0},
    };
    for (const KeepCase& c : cases) {
        int32_t mask[100] = {};
        // Guard values on either side of flags 2 to 5, to catch a write one slot too far.
        mask[1] = mask[6] = 9;
        for (int i = 0; i < 4; ++i) mask[2 + i] = c.before[i];
        EXPECT_EQ(CpiKeepCommand(mask, c.id), c.known);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(mask[2 + i], c.after[i]) << c.id << " flag " << 2 + i;
        EXPECT_EQ(mask[1], 9);
        EXPECT_EQ(mask[6], 9);
    }
}

}  // namespace
