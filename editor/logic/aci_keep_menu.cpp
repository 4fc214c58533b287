/*
 * Holds the ACI keep menu as data and applies a chosen item to the Engine's keepMask. One table
 * gives the menu's items, a second ties each field item to its flag, and a third gives each comb
 * item its three flags. RunAciKeepCommand looks an id up in the last two, after the two whole-menu
 * ids, so an id must agree across the tables.
 */
#include "editor/logic/aci_keep_menu.h"

// Separators carry id 0, which no command matches. The array size is fixed, so a row removed
// without lowering kAciKeepItemCount leaves a zero row at the end, which reads as one more
// separator.
const AciKeepItem kAciKeepItems[kAciKeepItemCount] = {
    {"Keep All Parameters", 100, 0},
    {"Keep nothing", 101, 0},
    {nullptr, 0, 0},
    {"Keep Left Early Ref [1]", 110, 0},
    {"Keep Left Early Ref [2]", 111, 0},
    {"Keep Left Early Ref [3]", 112, 0},
    {"Keep Left Decay", 113, 0},
    {nullptr, 0, 0},
    {"Keep Right Early Ref [1]", 120, 0},
    {"Keep Right Early Ref [2]", 121, 0},
    {"Keep Right Early Ref [3]", 122, 0},
    {"Keep Right Decay", 123, 0},
    {"Keep REF 1 Delay (L)", 200, kKeepNewColumn},
    {"Keep REF 1 Feedback (L)", 201, 0},
    {"Keep REF 1 Freq. Resp. (L)", 202, 0},
    {nullptr, 0, 0},
    {"Keep REF 2 Delay (L)", 210, 0},
    {"Keep REF 2 Feedback (L)", 211, 0},
    {"Keep REF 2 Freq. Resp. (L)", 212, 0},
    {nullptr, 0, 0},
    {"Keep REF 3 Delay (L)", 220, 0},
    {"Keep REF 3 Feedback (L)", 221, 0},
    {"Keep REF 3 Freq. Resp. (L)", 222, 0},
    {nullptr, 0, 0},
    {"Keep DECAY Delay (L)", 230, 0},
    {"Keep DECAY Feedback (L)", 231, 0},
    {"Keep DECAY Freq. Resp. (L)", 232, 0},
    {"Keep REF 1 Delay (R)", 300, kKeepNewColumn},
    {"Keep REF 1 Feedback (R)", 301, 0},
    {"Keep REF 1 Freq. Resp. (R)", 302, 0},
    {nullptr, 0, 0},
    {"Keep REF 2 Delay (R)", 310, 0},
    {"Keep REF 2 Feedback (R)", 311, 0},
    {"Keep REF 2 Freq. Resp. (R)", 312, 0},
    {nullptr, 0, 0},
    {"Keep REF 3 Delay (R)", 320, 0},
    {"Keep REF 3 Feedback (R)", 321, 0},
    {"Keep REF 3 Freq. Resp. (R)", 322, 0},
    {nullptr, 0, 0},
    {"Keep DECAY Delay (R)", 330, 0},
    {"Keep DECAY Feedback (R)", 331, 0},
    {"Keep DECAY Freq. Resp. (R)", 332, 0},
};

// Each field's item and its flag: delay, feedback, frequency response of
// REF 1 to REF 3 and of the decay comb, left then right.
const AciKeepCheck kAciKeepChecks[kAciKeepCheckCount] = {
    {200, 6},  {201, 26}, {202, 46}, {210, 7},  {211, 27}, {212, 47},
    {220, 8},  {221, 28}, {222, 48}, {230, 66}, {231, 67}, {232, 68},
    {300, 16}, {301, 36}, {302, 56}, {310, 17}, {311, 37}, {312, 57},
    {320, 18}, {321, 38}, {322, 58}, {330, 69}, {331, 70}, {332, 71},
};

namespace {

// A comb's item and its three flags.
struct KeepGroup {
    unsigned id;
    int flags[3];
};

// Each row repeats the flags of three field items: 110 has 6, 26 and 46, the flags of 200, 201 and
// 202.
const KeepGroup kGroups[] = {
    {110, {6, 26, 46}},  {111, {7, 27, 47}},  {112, {8, 28, 48}},  {113, {66, 67, 68}},
    {120, {16, 36, 56}}, {121, {17, 37, 57}}, {122, {18, 38, 58}}, {123, {69, 70, 71}},
};

void SetAll(int32_t* keepMask, int32_t value) {
    // Goes through the check table, so flags of other panels in the same mask stay as they are.
    for (const AciKeepCheck& check : kAciKeepChecks) keepMask[check.flag] = value;
}

void FlipGroup(int32_t* keepMask, const KeepGroup& group) {
    int anyKept = 0;
    // All three flags are read before any is written, so they end up equal: 1, 0, 0 becomes 0, 0,
    // 0, and the next call makes it 1, 1, 1.
    for (int flag : group.flags) anyKept |= keepMask[flag] == 1;
    for (int flag : group.flags) keepMask[flag] = anyKept ? 0 : 1;
}

}  // namespace

int RunAciKeepCommand(int32_t* keepMask, unsigned id) {
    if (id == 100 || id == 101) {
        SetAll(keepMask, id == 100 ? 1 : 0);
        return 1;
    }
    for (const KeepGroup& group : kGroups)
        if (group.id == id) {
            FlipGroup(keepMask, group);
            return 1;
        }
    for (const AciKeepCheck& check : kAciKeepChecks)
        if (check.id == id) {
            // Any value other than 1 counts as not kept and becomes 1.
            keepMask[check.flag] = keepMask[check.flag] == 1 ? 0 : 1;
            return 1;
        }
    return 0;
}
