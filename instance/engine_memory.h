// Where the Engine remembers its bank files between sessions: the key
// "Quarn_Audio\Nimbo-V1" of the per-user store (the registry under
// HKEY_CURRENT_USER on Windows), all values texts holding a file path.
#pragma once

#define NIMBO_ENGINE_KEY "Quarn_Audio\\Nimbo-V1"
#define NIMBO_LOAD_PATH_VALUE "Load_B"  // folder memory of the load dialog
#define NIMBO_SAVE_PATH_VALUE "Save_B"  // folder memory of the save dialog

// Reads the path of the file remembered for bank (1..4; value "B0".."B3")
// into out (2048 bytes); empty when missing, not a text or too long. 1 when a
// non-empty path was read.
int ReadRememberedBankFile(int bank, char* out);

// Stores path as the file remembered for bank. Failures are ignored.
void RememberBankFile(int bank, const char* path);
