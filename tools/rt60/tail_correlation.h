// How alike the left and right tails of an impulse response are.
#pragma once
#include <vector>

// The correlation coefficient (at zero lag) of the two responses over the
// stretch the decay time is fitted to (the left decay curve from -5 to
// -35 dB), both high-passed at 200 Hz first: every comb loop of both channels
// resonates at 0 Hz, so the lowest frequencies of any two such tails move
// together whatever the voicing. Near 0 for tails heard as two different
// rooms, 1 for one mono tail. 0 when the curve never falls 35 dB.
double TailCorrelation(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);

// Above this the two tails are heard as one (a narrow, mono-like tail).
const double kTailCorrelationAllowed = 0.3;
