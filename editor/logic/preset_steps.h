// The step rules of the main window's four arrows. User-interface thread;
// the selection takes the Engine lock inside SelectPreset.
#pragma once

struct Engine;

// Next preset of the current bank; nothing at the last preset.
void StepNextPreset(Engine* engine);
// Previous preset of the current bank; nothing at preset 1.
void StepPreviousPreset(Engine* engine);
// The next (direction 1) or previous (direction -1) bank that holds the
// current preset number, or else the first such bank that holds preset 1
// (selecting its preset 1); wraps between 4 and 1 and ends at the latest back
// at the current bank.
void StepBank(Engine* engine, int direction);
