// A step's times as the host shows them.
#include "StepTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nuv_host::milliseconds;

struct TimeCase {
  // Also names the case, as in "260ms", so each value may appear only once in the table.
  long milliseconds;
  std::string onTheRow;
  std::string indicator;
};

class StepTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StepTimes, AreCutDownToWhatTheyShow) {
  EXPECT_EQ(nuv_host::stepTimeText(milliseconds(GetParam().milliseconds)), GetParam().onTheRow);
  EXPECT_EQ(nuv_host::runningTagText(milliseconds(GetParam().milliseconds)), GetParam().indicator);
}

// Times are cut, not rounded: 1399 ms shows 1.3 s and 14700 ms shows 14 s. The pairs on either
// side of 1 s, 10 s and 1 min pin where the format changes. Below one second the row shows no
// time, and the tag has a different stroke in each quarter of the second. The tag is eight
// characters wide in every case, which is why hours beyond 99 become ">99h".
INSTANTIATE_TEST_SUITE_P(
    Cases, StepTimes,
    ::testing::Values(TimeCase{0, "", "[  -   ]"}, TimeCase{260, "", "[  \\   ]"}, TimeCase{500, "", "[  |   ]"},
                      TimeCase{999, "", "[  /   ]"}, TimeCase{1000, "(1.0 s)", "[  1s  ]"},
                      TimeCase{1399, "(1.3 s)", "[  1s  ]"}, TimeCase{9999, "(9.9 s)", "[  9s  ]"},
                      TimeCase{10000, "(10 s)", "[ 10s  ]"}, TimeCase{14700, "(14 s)", "[ 14s  ]"},
                      TimeCase{59999, "(59 s)", "[ 59s  ]"}, TimeCase{60000, "(1 min 00 s)", "[ 1m00 ]"},
                      TimeCase{125000, "(2 min 05 s)", "[ 2m05 ]"}, TimeCase{754000, "(12 min 34 s)", "[12m34 ]"},
                      TimeCase{3599999, "(59 min 59 s)", "[59m59 ]"}, TimeCase{3720000, "(1 h 02 min)", "[ 1h02 ]"},
                      TimeCase{45240000, "(12 h 34 min)", "[12h34 ]"},
                      TimeCase{360000000, "(100 h 00 min)", "[ >99h ]"}),
    [](const auto& instance) { return std::to_string(instance.param.milliseconds) + "ms"; });

} // namespace
