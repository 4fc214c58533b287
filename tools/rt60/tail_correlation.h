// How alike the left and right tails of an impulse response are.
#pragma once
#include <vector>

// The correlation coefficient (at zero lag) of the two responses' tails: from
// 80 ms after the first arrival (where the late reverberation is taken to
// begin; before it the first arrival, the same on both sides, still rings in
// the smoothing and the diffusers) until the left decay curve falls 35 dB,
// both high-passed at 200 Hz first: every comb loop of both channels
// resonates at 0 Hz, so the lowest frequencies of any two such tails move
// together whatever the voicing. Near 0 for tails heard as two different
// rooms, 1 for one mono tail. 0 when the curve never falls 35 dB or falls it
// within those 80 ms.
double TailCorrelation(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);

// Above this the two tails are heard as one (a narrow, mono-like tail).
const double kTailCorrelationAllowed = 0.3;
