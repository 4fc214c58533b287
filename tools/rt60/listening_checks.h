// The listening checks of a factory preset's impulse response, as the gallery
// and nimbo-rt60 report them: "" when both pass, else the names of the failed
// ones ("density": the echoes thin out somewhere in the first 80 ms or are
// still sparse at 100 ms; "correlation": the two tails move together).
#pragma once
#include <string>
#include "tools/rt60/echo_density.h"
#include "tools/rt60/tail_correlation.h"

inline std::string ListeningFlags(const EchoDensity& left, const EchoDensity& right, double tailCorrelation) {
    std::string flags;
    if (DensityFlagged(left) || DensityFlagged(right)) flags = "density";
    if (tailCorrelation >= kTailCorrelationAllowed) flags += flags.empty() ? "correlation" : " correlation";
    return flags;
}
