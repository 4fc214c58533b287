/*
 * Reads and edits a caller's array of flags; a null mask or an index outside 0 to 99 reads as 0
 * and is never written.
 */
#include "editor/logic/keep_flags.h"
#include "instance/engine.h"

// InRange checks against this count alone, so a shorter keepMask would let a write run past its
// end.
static_assert(static_cast<int>(kKeepFlagCount) == static_cast<int>(kKeepFlags), "the Engine's keepMask");

namespace {

int InRange(int index) { return index >= 0 && index < kKeepFlagCount; }

}  // namespace

int IsKept(const int32_t* keepMask, int index) {
    return keepMask && InRange(index) && keepMask[index] == 1 ? 1 : 0;
}

void ToggleKeepFlag(int32_t* keepMask, int index) {
    if (!keepMask || !InRange(index)) return;
    keepMask[index] = keepMask[index] == 1 ? 0 : 1;
}

void SetKeepFlags(int32_t* keepMask, const int* indices, int count, int32_t value) {
    if (!keepMask) return;
    for (int i = 0; i < count; ++i)
        if (InRange(indices[i])) keepMask[indices[i]] = value;
}

void ToggleKeepGroup(int32_t* keepMask, const int* indices, int count) {
    int anyKept = 0;
    // All flags are read before any is written: 1, 0 becomes 0, 0, and the next toggle gives 1, 1.
    for (int i = 0; i < count; ++i) anyKept |= IsKept(keepMask, indices[i]);
    SetKeepFlags(keepMask, indices, count, anyKept ? 0 : 1);
}

int KeepCheckState(const KeepCheck* checks, int count, const int32_t* keepMask, unsigned id) {
    for (int i = 0; i < count; ++i)
        if (checks[i].id == id) return IsKept(keepMask, checks[i].index);
    return -1;
}
