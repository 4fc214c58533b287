// The keep menu of the ACI panel: its 42 items, the commands behind them over
// the Engine's keepMask (the reflection combs REF 1 to REF 3 and the decay
// comb of both channels, flags 6 to 8, 16 to 18, 26 to 28, 36 to 38, 46 to 48,
// 56 to 58 and 66 to 71), and which items carry a check mark. Window-free;
// user-interface thread (keepMask is the Engine's, changed without the lock).
#pragma once
#include <cstdint>

enum { kAciKeepItemCount = 42, kAciKeepCheckCount = 24 };

enum : unsigned { kKeepNewColumn = 0x20 };  // the item starts a new column of the menu

// A menu item in menu order; text none is a separator.
struct AciKeepItem {
    const char* text;
    unsigned id;
    unsigned flags;  // 0 or kKeepNewColumn
};

// An item that is checked exactly while keepMask[flag] is 1.
struct AciKeepCheck {
    unsigned id;
    int flag;
};

extern const AciKeepItem kAciKeepItems[kAciKeepItemCount];
extern const AciKeepCheck kAciKeepChecks[kAciKeepCheckCount];

// Runs the command of a chosen item on keepMask (100 flags): "Keep All
// Parameters" and "Keep nothing" set or clear every ACI flag, a comb's item
// clears its three flags when any of them is 1 and sets them otherwise, a
// field's item toggles its flag. Returns 1 for an id of this menu, 0 (and
// changes nothing) for any other id.
int RunAciKeepCommand(int32_t* keepMask, unsigned id);
