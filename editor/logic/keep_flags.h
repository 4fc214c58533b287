// The keep flags as the panels' keep menus change them: the Engine's keepMask
// of 100 flags, where exactly 1 means kept. Window-free; user-interface
// thread (the flags are plain stores, read only by preset selection).
#pragma once
#include <cstdint>

enum { kKeepFlagCount = 100 };

// A menu item that carries a check mark exactly while keepMask[index] is 1.
struct KeepCheck {
    unsigned id;
    int index;
};

// 1 when the flag is exactly 1; 0 for any other value or an index out of 0..99.
int IsKept(const int32_t* keepMask, int index);
// To toggle a flag is to set it to 1 unless it is 1 (then 0). Out of range: nothing.
void ToggleKeepFlag(int32_t* keepMask, int index);
// Sets every listed flag to value (1 keeps, 0 lets go).
void SetKeepFlags(int32_t* keepMask, const int* indices, int count, int32_t value);
// A group's item: clears every listed flag when any of them is kept, else
// sets them all.
void ToggleKeepGroup(int32_t* keepMask, const int* indices, int count);
// The check of the item `id` among checks: 1 checked, 0 unchecked, -1 when
// the id is not a checked item.
int KeepCheckState(const KeepCheck* checks, int count, const int32_t* keepMask, unsigned id);
