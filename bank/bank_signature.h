// The bank signature: heads every bank file and every clipboard preset, and is
// the key of the bank file scramble. Fixed forever: changing a single
// character makes every bank file written so far unreadable.
#pragma once

#define NIMBO_BANK_SIGNATURE "Quarn Audio Nimbo-V1 Bank"

enum { kBankSignatureLength = 25 };
static_assert(sizeof(NIMBO_BANK_SIGNATURE) - 1 == kBankSignatureLength, "the bank signature has 25 characters");
