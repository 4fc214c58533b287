// The float-to-int conversions of record values: defined for every float.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "widgets/logic/record_int.h"

namespace {

struct IntCase {
    double value;
    int truncated, rounded;  // both limited to -100..100
};

TEST(RecordIntTest, EveryValueLandsInTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const IntCase cases[] = {
        {0.0, 0, 0},       {2.5, 2, 3},          {-2.5, -2, -3},         {99.9, 99, 100},
        {100.4, 100, 100}, {-100.6, -100, -100}, {1e38, 100, 100},       {-1e38, -100, -100},
        {inf, 100, 100},   {-inf, -100, -100},   {std::nan(""), -100, -100},
        {3e9, 100, 100},   {-0.9, 0, -1},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(TQ2CTL_LimitedInt(c.value, -100, 100), c.truncated) << c.value;
        EXPECT_EQ(TQ2CTL_LimitedRound(c.value, -100, 100), c.rounded) << c.value;
    }
}

TEST(RecordIntTest, FloatsFromARecordAtTheIntLimits) {
    // A float's nearest values to INT_MAX lie above it: the limit in double keeps them defined.
    const float huge = static_cast<float>(std::numeric_limits<int>::max());
    EXPECT_EQ(TQ2CTL_LimitedInt(huge, 0, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(TQ2CTL_LimitedRound(-huge, std::numeric_limits<int>::min(), 0), std::numeric_limits<int>::min());
    EXPECT_EQ(TQ2CTL_LimitedInt(std::numeric_limits<float>::quiet_NaN(), 7, 9), 7);
    EXPECT_EQ(TQ2CTL_LimitedDouble(std::nan(""), 0.5, 2.0), 0.5);
    EXPECT_EQ(TQ2CTL_LimitedDouble(1.25, 0.5, 2.0), 1.25);
}

}  // namespace
