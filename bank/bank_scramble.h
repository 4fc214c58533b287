// The bank file scramble. A run of M bytes is processed from its last byte to
// its first with the key's characters taken backwards: byte i (0-based) uses
// key character L - 1 - ((M - 1 - i) mod L) and its 1-based position i + 1,
// reduced modulo 256:
//   stored = ((plain XOR key) + position) mod 256
//   plain  = ((stored - position) mod 256) XOR key
// A run of 0 bytes, or an empty key, is left untouched.
#pragma once
#include <cstdint>

void ScrambleRun(unsigned char* run, uint64_t length, const char* key);
void UnscrambleRun(unsigned char* run, uint64_t length, const char* key);
