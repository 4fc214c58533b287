// The ACI keep menu against a flag table written here from the keep-flag
// assignment (field, comb, channel -> flag), not from the menu's own tables:
// the item texts and columns, every command, the check marks.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editor/logic/aci_keep_menu.h"

namespace {

// Comb 0..2 is REF 1..3, comb 3 the decay comb; field 0 delay, 1 feedback,
// 2 frequency response; channel 0 left, 1 right.
int FlagOf(int channel, int comb, int field) {
    // The REF flags step by 1 per comb, 10 per channel and 20 per field, while the six decay flags
    // lie together from 66. Right REF 2 frequency response is 6 + 10 + 40 + 1 = 57; right decay
    // feedback is 66 + 3 + 1 = 70.
    return comb < 3 ? 6 + 10 * channel + 20 * field + comb : 66 + 3 * channel + field;
}
// Right decay feedback is 200 + 100 + 30 + 1 = 331.
unsigned FieldItem(int channel, int comb, int field) { return 200 + 100 * channel + 10 * comb + field; }
// Left combs get 110 to 113 and right combs 120 to 123, clear of the field items from 200 up.
unsigned CombItem(int channel, int comb) { return 110 + 10 * channel + comb; }

struct Mask {
    int32_t flags[100];
};

// A mask with values that are neither 0 nor 1 outside the ACI flags, to see
// that nothing else is touched.
Mask Scribbled() {
    Mask mask;
    // Each slot gets its own value, 7 to 106, so a stray write of 0 or 1 or a copy from another
    // slot shows up.
    for (int i = 0; i < 100; ++i) mask.flags[i] = 7 + i;
    return mask;
}

// Listed flags must all equal value and the other slots must match before, so one call checks both
// the effect and the absence of side effects.
void ExpectOnlyChanged(const Mask& before, const Mask& after, const std::vector<int>& flags, int32_t value) {
    for (int i = 0; i < 100; ++i) {
        bool listed = false;
        for (int flag : flags) listed |= flag == i;
        EXPECT_EQ(after.flags[i], listed ? value : before.flags[i]) << "flag " << i;
    }
}

// Builds the whole menu in order and compares it item by item. The count is 2 commands, a
// separator, 4 + 1 + 4 comb lines, then 15 lines per channel (12 fields and 3 separators): 42 in
// all.
TEST(AciKeepMenuTest, ItemsInOrderWithTheirTextsSeparatorsAndColumns) {
    std::string expected[kAciKeepItemCount];
    unsigned ids[kAciKeepItemCount] = {};
    int n = 0;
    expected[n] = "Keep All Parameters", ids[n++] = 100;
    expected[n] = "Keep nothing", ids[n++] = 101;
    expected[n++] = "-";
    for (int channel = 0; channel < 2; ++channel) {
        for (int comb = 0; comb < 4; ++comb) {
            expected[n] = std::string("Keep ") + (channel ? "Right" : "Left") +
                          (comb < 3 ? " Early Ref [" + std::to_string(comb + 1) + "]" : std::string(" Decay"));
            ids[n++] = CombItem(channel, comb);
        }
        if (channel == 0) expected[n++] = "-";
    }
    const char* fields[3] = {"Delay", "Feedback", "Freq. Resp."};
    for (int channel = 0; channel < 2; ++channel)
        for (int comb = 0; comb < 4; ++comb) {
            // Separators stand only between combs. None divides the left fields from the right
            // ones, as item 300 starts a new column there.
            if (comb > 0) expected[n++] = "-";
            for (int field = 0; field < 3; ++field) {
                expected[n] = std::string("Keep ") + (comb < 3 ? "REF " + std::to_string(comb + 1) : "DECAY") + " " +
                              fields[field] + (channel ? " (R)" : " (L)");
                ids[n++] = FieldItem(channel, comb, field);
            }
        }
    ASSERT_EQ(n, kAciKeepItemCount);
    for (int i = 0; i < kAciKeepItemCount; ++i) {
        const AciKeepItem& item = kAciKeepItems[i];
        // A null text marks a separator, written "-" in the expected list; its id is not compared.
        EXPECT_EQ(item.text ? std::string(item.text) : std::string("-"), expected[i]) << "item " << i + 1;
        if (item.text) {
            EXPECT_EQ(item.id, ids[i]) << expected[i];
        }
        const bool newColumn = item.id == 200 || item.id == 300;
        EXPECT_EQ(item.flags, newColumn ? unsigned(kKeepNewColumn) : 0u) << expected[i];
    }
}

TEST(AciKeepMenuTest, FieldItemsToggleTheirFlagAndCarryItsCheckMark) {
    int checked = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int comb = 0; comb < 4; ++comb)
            for (int field = 0; field < 3; ++field) {
                const unsigned id = FieldItem(channel, comb, field);
                const int flag = FlagOf(channel, comb, field);
                int found = -1;
                for (const AciKeepCheck& check : kAciKeepChecks)
                    if (check.id == id) found = check.flag;
                // Stays -1 when the table has no entry for the item, which no flag number can
                // match.
                EXPECT_EQ(found, flag) << "check mark of item " << id;
                ++checked;

                Mask mask = Scribbled();
                // Starts from 0 because the scribbled value is neither state; before is copied
                // afterwards so that it includes this 0.
                mask.flags[flag] = 0;
                const Mask before = mask;
                ASSERT_EQ(RunAciKeepCommand(mask.flags, id), 1) << id;
                ExpectOnlyChanged(before, mask, {flag}, 1);
                ASSERT_EQ(RunAciKeepCommand(mask.flags, id), 1);
                ExpectOnlyChanged(before, mask, {flag}, 0);
                // A toggle written as a logical not would give 0 here, so only the exact value 1
                // counts as kept.
                mask.flags[flag] = 2;  // not 1: the toggle makes it 1
                RunAciKeepCommand(mask.flags, id);
                EXPECT_EQ(mask.flags[flag], 1);
            }
    // All 24 field items were found above, so an equal count leaves no room for entries with other
    // ids.
    EXPECT_EQ(checked, kAciKeepCheckCount);  // and the summary items carry none
    for (const AciKeepCheck& check : kAciKeepChecks) EXPECT_GE(check.id, 200u) << check.id;
}

TEST(AciKeepMenuTest, CombItemsClearWhenAnyFlagIsKeptAndSetOtherwise) {
    for (int channel = 0; channel < 2; ++channel)
        for (int comb = 0; comb < 4; ++comb) {
            const std::vector<int> flags = {FlagOf(channel, comb, 0), FlagOf(channel, comb, 1),
                                            FlagOf(channel, comb, 2)};
            const unsigned id = CombItem(channel, comb);
            // Only the feedback flag kept: all three cleared; pressed again: all three set.
            Mask mask = Scribbled();
            for (int flag : flags) mask.flags[flag] = 0;
            // One kept flag out of three is the mixed case: a toggle of each flag by itself would
            // leave 0, 1, 0 as 1, 0, 1 instead of clearing all three.
            mask.flags[flags[1]] = 1;
            const Mask before = mask;
            ASSERT_EQ(RunAciKeepCommand(mask.flags, id), 1);
            ExpectOnlyChanged(before, mask, flags, 0);
            RunAciKeepCommand(mask.flags, id);
            ExpectOnlyChanged(before, mask, flags, 1);
        }
}

TEST(AciKeepMenuTest, AllAndNothingTouchOnlyTheTwentyFourAciFlags) {
    std::vector<int> aci;
    for (int channel = 0; channel < 2; ++channel)
        for (int comb = 0; comb < 4; ++comb)
            for (int field = 0; field < 3; ++field) aci.push_back(FlagOf(channel, comb, field));
    Mask mask = Scribbled();
    const Mask before = mask;
    ASSERT_EQ(RunAciKeepCommand(mask.flags, 100), 1);
    ExpectOnlyChanged(before, mask, aci, 1);  // PGi and CPi flags 0 to 5, 96 to 99 untouched
    // Runs on the mask that command 100 left, yet still compares with the first copy, so the
    // untouched flags are checked across both commands.
    ASSERT_EQ(RunAciKeepCommand(mask.flags, 101), 1);
    ExpectOnlyChanged(before, mask, aci, 0);

    // Every other id is ignored.
    const Mask scribbled = Scribbled();
    for (unsigned id = 0; id < 1000; ++id) {
        bool inMenu = false;
        // Only items with a text count, so an id that belongs to separators alone must be refused
        // too.
        for (const AciKeepItem& item : kAciKeepItems) inMenu |= item.text && item.id == id;
        if (inMenu) continue;
        Mask other = scribbled;
        EXPECT_EQ(RunAciKeepCommand(other.flags, id), 0) << id;
        // Mask is a bare array without padding, so comparing bytes compares exactly the 100 flags.
        EXPECT_EQ(std::memcmp(&other, &scribbled, sizeof other), 0) << id;
    }
}

}  // namespace
