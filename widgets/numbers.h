// The number texts and rounding of the controls live in the window-free
// logic (widgets/logic/numbers.h); this name stays for the library's clients.
#pragma once
#include "widgets/logic/numbers.h"
