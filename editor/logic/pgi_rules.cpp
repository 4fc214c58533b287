/*
 * Works out what a level or pre-delay change shows and stores, returning plain values for the
 * caller to apply; the keep command alone edits its target, the mask, directly.
 */
#include "editor/logic/pgi_rules.h"

PgiLevelShown PgiShowLevel(FieldBits stored) {
    // The magnitude drops the sign bit, so a stored -0.5 shows as 0.5 with toggle 1.0 and sign
    // -1.0.
    const float magnitude = FieldValue(FieldWithSign(stored, 0));
    if (FieldBelowZero(stored)) return {magnitude, 1.0f, -1.0f};
    return {magnitude, 0.0f, 1.0f};
}

FieldBits PgiToggledLevel(FieldBits stored, float toggleValue, float* sign) {
    const int on = toggleValue == 1.0f;
    if (sign) *sign = on ? -1.0f : 1.0f;
    return FieldWithSign(stored, on);
}

PgiLevelChange PgiLevelKnobChange(int link, int id, float x, const float signs[2]) {
    PgiLevelChange change = {0, 0, 0.0f, 0.0f, 0};
    if (id != kLeftChannel && id != kRightChannel) return change;
    // Both products are filled in even when unlinked, so only the write flags tell which to store.
    // With x 0.5 and signs -1, 1 they are -0.5 and 0.5.
    change.left = x * signs[0];
    change.right = x * signs[1];
    if (link == 1) {
        change.writeLeft = change.writeRight = 1;
        change.followingKnob = id == kLeftChannel ? kRightChannel : kLeftChannel;
    } else {
        change.writeLeft = id == kLeftChannel;
        change.writeRight = id == kRightChannel;
    }
    return change;
}

PgiPreDelayChange PgiPreDelayKnobChange(int link, int id) {
    if (id != kLeftChannel && id != kRightChannel) return {-1, 0};
    if (link == 1) return {kBothChannels, id == kLeftChannel ? kRightChannel : kLeftChannel};
    return {id, 0};
}

namespace {

// keepMask indices: pre-delay 0 and 1, dry level 96 and 97, wet level 98 and 99.
const int kPgiFlags[] = {0, 1, 96, 97, 98, 99};

}  // namespace

const KeepCheck kPgiKeepChecks[PGI_KEEP_CHECK_COUNT] = {{200, 0}, {300, 1}, {201, 96}, {301, 97}, {202, 98}, {302, 99}};

int PgiKeepCommand(int32_t* keepMask, int id) {
    if (id == 100 || id == 101) {
        SetKeepFlags(keepMask, kPgiFlags, 6, id == 100 ? 1 : 0);
        return 1;
    }
    for (const KeepCheck& item : kPgiKeepChecks) {
        // A negative id casts to a huge unsigned value that matches no row, so it ends in 0.
        if (item.id != static_cast<unsigned>(id)) continue;
        ToggleKeepFlag(keepMask, item.index);
        // The id counts as handled even when a null mask leaves nothing to toggle.
        return 1;
    }
    return 0;
}
