// The keep flags as the keep menus change them: only exactly 1 keeps.
#include <gtest/gtest.h>
#include "editor/logic/keep_flags.h"

namespace {

// Drives the keep-flag functions on zeroed local arrays and reads the outcome from the array,
// IsKept or KeepCheckState. A slot is kept only at exactly 1, so toggling turns 2 and -1 into 1
// but 1 into 0. Index 100, index -1 and a null array change nothing, and IsKept gives 0 for the
// bad index and the null array it is tried with.
TEST(KeepFlagsTest, ToggleSetsAnythingButOneToOne) {
    int32_t keepMask[kKeepFlagCount] = {};
    keepMask[0] = 1;
    keepMask[96] = 2;
    keepMask[50] = -1;
    ToggleKeepFlag(keepMask, 0);
    ToggleKeepFlag(keepMask, 96);
    ToggleKeepFlag(keepMask, 50);
    EXPECT_EQ(keepMask[0], 0);
    EXPECT_EQ(keepMask[96], 1);
    EXPECT_EQ(keepMask[50], 1);
    ToggleKeepFlag(keepMask, 100);  // out of range: nothing
    ToggleKeepFlag(keepMask, -1);
    ToggleKeepFlag(nullptr, 3);
    EXPECT_EQ(IsKept(keepMask, 96), 1);
    EXPECT_EQ(IsKept(keepMask, 100), 0);
    EXPECT_EQ(IsKept(nullptr, 0), 0);
}

TEST(KeepFlagsTest, AGroupClearsWhenAnyIsKeptAndSetsOtherwise) {
    int32_t keepMask[kKeepFlagCount] = {};
    const int comb[] = {6, 26, 46};
    keepMask[26] = 2;  // not kept
    ToggleKeepGroup(keepMask, comb, 3);
    // The sum of 3 also shows that the 2 in slot 26 was overwritten with 1.
    EXPECT_EQ(keepMask[6] + keepMask[26] + keepMask[46], 3);
    keepMask[6] = 0;
    ToggleKeepGroup(keepMask, comb, 3);
    EXPECT_EQ(keepMask[6] + keepMask[26] + keepMask[46], 0);
    SetKeepFlags(keepMask, comb, 3, 1);
    EXPECT_EQ(keepMask[46], 1);
}

TEST(KeepFlagsTest, ChecksFollowTheFlagsOfTheirItems) {
    int32_t keepMask[kKeepFlagCount] = {};
    const KeepCheck checks[] = {{200, 0}, {201, 96}};
    keepMask[0] = 1;
    keepMask[96] = 2;
    EXPECT_EQ(KeepCheckState(checks, 2, keepMask, 200), 1);
    EXPECT_EQ(KeepCheckState(checks, 2, keepMask, 201), 0);
    // No row has id 100; -1 keeps that apart from an unkept item's 0.
    EXPECT_EQ(KeepCheckState(checks, 2, keepMask, 100), -1);
}

}  // namespace
